#pragma once

#include "platform/pdf/pdf_constraints.h"

#include <QtGlobal>

#include <array>
#include <optional>

// The last two layouts of a node, by theme and constraints: a node is usually measured and
// then painted under the same constraints, and a table column measures a cell twice at most.
template <typename T>
class PdfLayoutCache {
public:
    const T *find(quint64 theme, const PdfConstraints &constraints) const
    {
        for (const auto &entry : m_entries) {
            if (entry && entry->theme == theme && entry->constraints == constraints)
                return &entry->value;
        }
        return nullptr;
    }

    const T &store(quint64 theme, const PdfConstraints &constraints, T value)
    {
        auto &slot = m_entries[m_next];
        m_next = (m_next + 1) % m_entries.size();
        slot = Entry{theme, constraints, std::move(value)};
        return slot->value;
    }

private:
    struct Entry {
        quint64 theme;
        PdfConstraints constraints;
        T value;
    };
    std::array<std::optional<Entry>, 2> m_entries;
    size_t m_next = 0;
};
