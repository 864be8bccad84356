#pragma once

#include <QString>

#include <optional>

// The rules of a store's invoice numbers: a prefix of up to 15 letters, digits, "-", "_" and "/",
// then the sequence number in at least six digits.
class InvoiceNumbering {
public:
    static constexpr int maxPrefixLength = 15;

    static const QString prefixMissing;
    static const QString prefixTooLong;
    static const QString prefixCharacters;
    static const QString numberInvalid;

    // The fault of a prefix taken exactly as given (an empty one passes), or none.
    static std::optional<QString> prefixFault(const QString &prefix);
    // The ASCII digits of text read as a number (0 included), or none: also when it does not
    // fit in 64 bits.
    static std::optional<qint64> readNumber(const QString &text);
    // A next number: text read as a number of 1 or more, or none.
    static std::optional<qint64> readSequence(const QString &text);
    // "INV-" and 12 give "INV-000012"; seven digits and more are shown whole.
    static QString format(const QString &prefix, qint64 sequence);
};
