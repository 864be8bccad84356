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

// Whether the joiner c shapes previous, the character before it (0 at the start): after a letter
// of the Arabic or the Indic scripts it chooses how Urdu and Devanagari letters join, and U+200D
// also binds an emoji sequence.
bool joinerShapes(char32_t c, char32_t previous)
{
    const bool joinsLetters = (previous >= 0x0600 && previous <= 0x06FF) || (previous >= 0x0900 && previous <= 0x0DFF);
    return joinsLetters || (c == 0x200D && (previous == 0xFE0F || previous >= 0x1F000));
}

// What kind of hidden character c is after previous, or none for a character that shows (or is
// tab or a line break, or a joiner that shapes previous).
std::optional<QString> hiddenKind(char32_t c, char32_t previous)
{
    if ((c < 0x20 && c != U'\t' && c != U'\n' && c != U'\r') || (c >= 0x7F && c <= 0x9F))
        return QStringLiteral("control character");
    if (c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return QStringLiteral("text-direction mark");
    if ((c == 0x200C || c == 0x200D) && joinerShapes(c, previous))
        return std::nullopt;
    if ((c >= 0x200B && c <= 0x200D) || c == 0x2028 || c == 0x2029 || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF)
        return QStringLiteral("invisible character");
    return std::nullopt;
}

// What a name may not hold though a note may: it is one line.
std::optional<QString> lineBreakKind(char32_t c)
{
    if (c == U'\t')
        return QStringLiteral("tab");
    if (c == U'\n' || c == U'\r')
        return QStringLiteral("line break");
    return std::nullopt;
}

// Where in text the character at index is, as a person finds it: after the word before it.
QString placeOf(const QString &text, qsizetype index)
{
    constexpr qsizetype longestWord = 20;
    const QString before = text.left(index).trimmed();
    qsizetype start = before.size();
    while (start > 0 && !before.at(start - 1).isSpace())
        --start;
    if (before.isEmpty())
        return QStringLiteral("at the start");
    QString word = before.mid(start);
    if (word.size() > longestWord) {
        word = word.right(longestWord);
        if (word.at(0).isLowSurrogate())
            word.remove(0, 1);
        word.prepend(QChar(0x2026));
    }
    return QStringLiteral("after \"%1\"").arg(word);
}

std::optional<QString> hiddenCharacterProblem(const QString &text, TextKind kind)
{
    // Every hidden character lies in the basic plane; the character before one may not.
    char32_t previous = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t c = text.at(i).unicode();
        if (const std::optional<QString> hidden = hiddenKind(c, previous)) {
            return QStringLiteral("Remove the %1 U+%2 %3.")
                .arg(*hidden, QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper(), placeOf(text, i));
        }
        if (const std::optional<QString> lineBreak = kind == TextKind::name ? lineBreakKind(c) : std::nullopt)
            return QStringLiteral("Remove the %1 %2: a name is one line.").arg(*lineBreak, placeOf(text, i));
        previous = text.at(i).isLowSurrogate() && i > 0 ? QChar::surrogateToUcs4(text.at(i - 1), text.at(i)) : c;
    }
    return std::nullopt;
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
    if (text.size() > limit && text.toUcs4().size() > limit)
        return QStringLiteral("Enter at most %1 characters.").arg(limit);
    return hiddenCharacterProblem(text, kind);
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
