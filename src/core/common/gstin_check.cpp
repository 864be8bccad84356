#include "core/common/gstin_check.h"

#include <algorithm>

namespace GstinCheck {

namespace {

const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

bool isUpper(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The GST state and territory codes: 01 to 38, and 97 for other territory.
bool isStateCode(const QString &code)
{
    if (code.size() != 2 || !isDigit(code.at(0)) || !isDigit(code.at(1)))
        return false;
    const int number = code.toInt();
    return (number >= 1 && number <= 38) || number == 97;
}

// Each character's value, doubled at every second place, folded into base 36 and summed.
QChar checkCharacter(const QString &text)
{
    int sum = 0;
    for (int i = 0; i < 14; ++i) {
        const int product = int(alphabet.indexOf(text.at(i))) * (i % 2 == 0 ? 1 : 2);
        sum += product / 36 + product % 36;
    }
    return alphabet.at((36 - sum % 36) % 36);
}

} // namespace

QString normalised(const QString &text)
{
    return text.trimmed().toUpper();
}

std::optional<QString> problem(const QString &text)
{
    if (text.size() != 15)
        return QStringLiteral("GSTIN must have 15 characters; this one has %1.").arg(text.size());
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return isUpper(c) || isDigit(c); }))
        return QStringLiteral("GSTIN may hold only letters and digits.");
    if (!isStateCode(text.left(2)))
        return QStringLiteral("GSTIN starts with %1, which is not a GST state or territory code.").arg(text.left(2));
    const auto all = [&text](int from, int count, bool (*test)(QChar)) {
        return std::all_of(text.begin() + from, text.begin() + from + count, test);
    };
    if (!all(2, 5, isUpper) || !all(7, 4, isDigit) || !isUpper(text.at(11)))
        return QStringLiteral("GSTIN characters 3 to 12 must be a PAN: five letters, four digits and a letter.");
    if (text.at(12) == QLatin1Char('0'))
        return QStringLiteral("GSTIN character 13 counts registrations under the PAN and cannot be 0.");
    if (!isUpper(text.at(13)))
        return QStringLiteral("GSTIN character 14 must be a letter (Z for most).");
    if (checkCharacter(text) != text.at(14))
        return QStringLiteral("GSTIN check character (the last) does not match the rest: look for a typing mistake.");
    return std::nullopt;
}

std::optional<QString> fieldProblem(const QString &text)
{
    const QString gstin = normalised(text);
    return gstin.isEmpty() ? std::nullopt : problem(gstin);
}

} // namespace GstinCheck
