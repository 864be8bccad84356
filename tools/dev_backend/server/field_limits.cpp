#include "dev_backend/server/field_limits.h"

#include "dev_backend/server/text_checks.h"

#include <cmath>

namespace devbackend {

namespace {

// Whether value has no more than decimals digits after the point, allowing only for its binary
// error: rounded to those places it is itself, so a value that rounds to zero (1e-9) or loses a
// digit (1.0000000001) is judged as it would be stored.
bool hasAtMostDecimals(double value, int decimals)
{
    const double scaled = std::abs(value) * std::pow(10.0, decimals);
    return std::abs(scaled - std::round(scaled)) <= scaled * 1e-12;
}

// Characters, not bytes: UTF-8 continuation bytes are not counted.
std::size_t characters(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

} // namespace

std::optional<std::string> FieldLimits::amount(double value, const std::string &field)
{
    if (!std::isfinite(value) || value > maxAmount)
        return field + " must be at most 1,00,00,00,000.00.";
    if (!hasAtMostDecimals(value, amountDecimals))
        return field + " can have at most 2 decimals.";
    return std::nullopt;
}

std::optional<std::string> FieldLimits::quantity(double value, const std::string &field)
{
    if (!std::isfinite(value) || value > maxQuantity)
        return field + " must be at most 10,00,000.";
    if (!hasAtMostDecimals(value, quantityDecimals))
        return field + " can have at most 3 decimals.";
    return std::nullopt;
}

std::optional<std::string> FieldLimits::value(double rupees, const std::string &field)
{
    if (!std::isfinite(rupees) || std::abs(rupees) > maxAmount)
        return field + " must be at most 1,00,00,00,000.00.";
    return std::nullopt;
}

std::optional<std::string> FieldLimits::lineCount(std::size_t count)
{
    if (count > maxLines)
        return std::string("A document can have at most 500 lines.");
    return std::nullopt;
}

std::optional<std::string> FieldLimits::text(std::string_view text, const std::string &field, TextKind kind)
{
    const std::size_t first = text.find_first_not_of(' ');
    const std::string_view trimmed =
        first == std::string_view::npos ? std::string_view() : text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (kind == TextKind::Email) {
        if (trimmed.empty() || isEmailAddress(trimmed))
            return std::nullopt;
        return std::string("Enter a valid e-mail address.");
    }
    const std::size_t max = kind == TextKind::Note ? maxNote : maxName;
    if (characters(text) > max)
        return field + " can be at most " + std::to_string(max) + " characters.";
    if (hasInvisibleCharacter(text))
        return field + " can't contain control characters or invisible characters.";
    if (kind != TextKind::Note && hasLineBreak(text))
        return field + " can't contain tabs or line breaks.";
    if (trimmed.empty())
        return std::nullopt;
    if (kind == TextKind::Name && !hasLetterOrDigit(trimmed))
        return field + " must contain a letter or a digit.";
    if (kind == TextKind::Phone && !isPhoneNumber(trimmed))
        return field + " must have 6 to 15 digits, with nothing else but a + before them and spaces, hyphens or brackets.";
    if (kind == TextKind::Ifsc && !isIfsc(trimmed))
        return field + " must be four letters, a 0 and six letters or digits, as in HDFC0001234.";
    return std::nullopt;
}

std::optional<std::string> FieldLimits::taxHeads(double cgst, double sgst, double igst, double cess)
{
    for (const double rate : {cgst, sgst, igst, cess}) {
        if (!std::isfinite(rate) || rate < 0 || rate > maxRate)
            return std::string("tax rates and cess must be from 0 to 100.");
    }
    if (igst > 0 && (cgst > 0 || sgst > 0))
        return std::string("charge either CGST and SGST or IGST, not both.");
    if (std::abs(cgst - sgst) > 1e-9)
        return std::string("CGST and SGST must be equal.");
    return std::nullopt;
}

} // namespace devbackend
