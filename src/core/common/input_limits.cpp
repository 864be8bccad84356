#include "core/common/input_limits.h"

#include "core/common/number_format.h"

#include <charconv>
#include <cmath>
#include <string>

namespace InputLimits {

namespace {

// The decimals of the shortest text that reads back as value: 12.5 has 1, 1e-4 has 4.
int decimalsOf(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    const std::size_t e = text.find('e');
    const int digits = int(e) - (text.find('.') < e ? 1 : 0);
    const int exponent = std::stoi(text.substr(e + 1));
    return std::max(0, digits - 1 - exponent);
}

QString decimalsText(int decimals)
{
    return decimals == 2 ? QStringLiteral("Enter at most two decimals.")
                         : QStringLiteral("Enter at most three decimals.");
}

} // namespace

std::optional<QString> numberProblem(double value, NumberKind kind)
{
    if (!std::isfinite(value))
        return QStringLiteral("Enter a number.");
    if (kind == NumberKind::percent) {
        if (value < 0 || value > maxPercent)
            return QStringLiteral("Enter a number from 0 to 100.");
        return std::nullopt;
    }
    const bool quantity = kind == NumberKind::quantity;
    if (kind == NumberKind::balance ? value < 0 : value <= 0)
        return kind == NumberKind::balance ? QStringLiteral("Enter 0 or more.") : QStringLiteral("Enter more than 0.");
    if (quantity && value > maxQuantity)
        return QStringLiteral("Cannot exceed %1.").arg(formatDecimal(maxQuantity, 0));
    if (!quantity && value > maxAmount)
        return QStringLiteral("Cannot exceed %1.").arg(formatMoney(maxAmount));
    const int decimals = quantity ? 3 : 2;
    if (decimalsOf(value) > decimals)
        return decimalsText(decimals);
    return std::nullopt;
}

std::optional<QString> textProblem(const QString &text, TextKind kind)
{
    const int limit = kind == TextKind::name ? maxNameLength : maxNoteLength;
    // Cheap for every text short enough in UTF-16 units already.
    if (text.size() <= limit || text.toUcs4().size() <= limit)
        return std::nullopt;
    return QStringLiteral("Enter at most %1 characters.").arg(limit);
}

std::optional<QString> textFieldProblem(const QString &field, const QString &text, TextKind kind)
{
    const std::optional<QString> problem = textProblem(text, kind);
    if (!problem)
        return std::nullopt;
    return FieldProblem{field, *problem}.text();
}

std::optional<QString> lineCountProblem(qsizetype lines)
{
    if (lines <= maxLines)
        return std::nullopt;
    return QStringLiteral("At most %1 lines can be added.").arg(maxLines);
}

std::optional<QString> taxRatesProblem(std::optional<double> cgst, std::optional<double> sgst,
                                       std::optional<double> igst)
{
    for (const std::optional<double> &rate : {cgst, sgst, igst}) {
        if (rate) {
            if (const std::optional<QString> problem = numberProblem(*rate, NumberKind::percent))
                return problem;
        }
    }
    if (cgst.value_or(0) != sgst.value_or(0))
        return QStringLiteral("CGST and SGST must be equal.");
    if (igst.value_or(0) > 0 && (cgst.value_or(0) > 0 || sgst.value_or(0) > 0))
        return QStringLiteral("Enter either IGST or CGST and SGST, not both.");
    return std::nullopt;
}

QString FieldProblem::text() const
{
    return field + QStringLiteral(": ") + problem;
}

QString FieldProblem::textForLine(const QString &lineName) const
{
    return QLatin1Char('"') + lineName + QStringLiteral("\", ") + text();
}

} // namespace InputLimits
