#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace devbackend {

// The kinds of text a request carries: each has its cap and says what it may hold besides what
// no text may (control and invisible characters, see hasInvisibleCharacter).
// A blank text (spaces alone) is the route's to judge, whatever its kind: it may be optional.
enum class TextKind {
    Line,  // a number, a code, a word: one line (no tab or line break), FieldLimits::maxName
    Name,  // a name: one line as Line, with a letter or a digit in it (see hasLetterOrDigit)
    Phone, // a phone number (see isPhoneNumber), spaces at either end aside
    Ifsc,  // a bank branch's IFSC (see isIfsc), spaces at either end aside
    Note,  // a note, a reason, an address: tabs and line breaks too, FieldLimits::maxNote
    Email, // an e-mail address (see isEmailAddress), spaces at either end aside
};

// The bounds every family holds the numbers and texts of a body to, so that nothing stored can
// overflow a figure or fall below the paisa. Each check gives the refusal naming the field, or
// nothing. A value at or below zero is left to the family, which words that refusal itself.
struct FieldLimits {
    static constexpr double maxAmount = 1e9;      // amounts and prices, in rupees
    static constexpr int amountDecimals = 2;
    static constexpr double maxQuantity = 1e6;
    static constexpr int quantityDecimals = 3;
    static constexpr double maxRate = 100;        // tax rates, cess and discounts, in per cent
    static constexpr std::size_t maxLines = 500;  // per document
    static constexpr std::size_t maxName = 200;   // characters
    static constexpr std::size_t maxNote = 1000;  // notes and reasons, characters

    static std::optional<std::string> amount(double value, const std::string &field);
    static std::optional<std::string> quantity(double value, const std::string &field);
    // A worked-out value (a line's quantity × price, a document's total, a product's stock at its
    // price), either sign: past maxAmount the paise of a year's sums no longer stay exact.
    static std::optional<std::string> value(double rupees, const std::string &field);
    static std::optional<std::string> lineCount(std::size_t count);
    // A text of kind, its refusal naming field ("Bank name can't contain tabs or line breaks.").
    static std::optional<std::string> text(std::string_view text, const std::string &field, TextKind kind);
    // One line's tax: CGST and SGST equal, or IGST alone, never both; each rate and the cess from 0
    // to 100.
    static std::optional<std::string> taxHeads(double cgst, double sgst, double igst, double cess);
};

} // namespace devbackend
