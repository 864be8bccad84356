#pragma once

#include <QString>

#include <vector>

// The bars of a value encoded as Code 128. The encoder chooses among code sets A, B and C
// itself (runs of digits go in set C, two digits to a symbol character).
class Code128Symbol {
public:
    struct Bar {
        int start; // in modules from the left edge
        int width; // in modules
    };

    // Raises Code128Error when the value cannot be encoded (empty, too long, or a character
    // outside ISO 8859-1).
    static Code128Symbol encode(const QString &value);

    // The symbol's width in modules, quiet zones excluded.
    int modules() const { return m_modules; }
    const std::vector<Bar> &bars() const { return m_bars; }

private:
    Code128Symbol(int modules, std::vector<Bar> bars);

    int m_modules;
    std::vector<Bar> m_bars;
};
