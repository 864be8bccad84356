#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace devbackend {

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
    // A text a person typed, at most max characters, with no control character but tab and line
    // breaks and no invisible character (see hasInvisibleCharacter).
    static std::optional<std::string> text(const std::string &text, const std::string &field, std::size_t max);
    static std::optional<std::string> name(const std::string &text, const std::string &field);
    static std::optional<std::string> note(const std::string &text, const std::string &field);
    // One line's tax: CGST and SGST equal, or IGST alone, never both; each rate and the cess from 0
    // to 100.
    static std::optional<std::string> taxHeads(double cgst, double sgst, double igst, double cess);
};

} // namespace devbackend
