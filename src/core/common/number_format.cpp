#include "core/common/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

const QString nonFiniteText = QStringLiteral("—");

// |value| as decimal digits without leading zeros and the position of the decimal point among
// them (digits "1005", point 1 for 1.005; digits "5", point -2 for 0.0005), taken from the
// shortest text that reads back as the same double. Kept off the heap: a report formats every
// figure of thousands of rows.
struct DecimalDigits {
    char digits[24];
    std::size_t count = 0;
    int point = 0;
};

DecimalDigits shortestDigits(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific);
    DecimalDigits out;
    const char *at = buffer;
    for (; at < result.ptr && *at != 'e'; ++at) {
        if (*at != '.')
            out.digits[out.count++] = *at;
    }
    const char *exponent = at + 1;
    if (exponent < result.ptr && *exponent == '+')
        ++exponent;
    int power = 0;
    std::from_chars(exponent, result.ptr, power);
    out.point = power + 1;
    return out;
}

// |value| / 10^shift rounded half away from zero to `decimals` places, as digits with the
// point `decimals` from the right; empty when it rounds to zero.
std::string roundedScaledDigits(double value, int decimals, int shift)
{
    if (value == 0)
        return {};
    const DecimalDigits d = shortestDigits(value);
    const int kept = d.point - shift + decimals;
    if (kept < 0)
        return {};
    std::string out(d.digits, std::min<std::size_t>(kept, d.count));
    out.resize(kept, '0');
    if (static_cast<std::size_t>(kept) < d.count && d.digits[kept] >= '5') {
        int i = kept - 1;
        while (i >= 0 && out[i] == '9')
            out[i--] = '0';
        if (i >= 0)
            ++out[i];
        else
            out.insert(out.begin(), '1');
    }
    if (out.find_first_not_of('0') == std::string::npos)
        return {};
    return out;
}

// Digits with the point `decimals` from the right and the sign only when something is left,
// after prefix, made in one string.
QString fixedText(bool negative, std::string digits, int decimals, QStringView prefix)
{
    const bool zero = digits.empty();
    if (digits.size() < static_cast<std::size_t>(decimals) + 1)
        digits.insert(0, decimals + 1 - digits.size(), '0');
    if (decimals > 0)
        digits.insert(digits.size() - decimals, 1, '.');
    if (negative && !zero)
        digits.insert(0, 1, '-');
    QString text(prefix.size() + static_cast<qsizetype>(digits.size()), Qt::Uninitialized);
    QChar *out = std::copy(prefix.begin(), prefix.end(), text.data());
    for (const char c : digits)
        *out++ = QLatin1Char(c);
    return text;
}

QString scaledFixed(double value, int decimals, int shift, QStringView prefix = {})
{
    return fixedText(std::signbit(value), roundedScaledDigits(value, decimals, shift), decimals, prefix);
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString formatDecimal(double value, int decimals)
{
    if (!std::isfinite(value))
        return nonFiniteText;
    return scaledFixed(value, std::max(decimals, 0), 0);
}

QString formatMoney(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText;
    return scaledFixed(value, 2, 0, u"₹");
}

int shownMoneySign(double value)
{
    const QString shown = formatDecimal(value, 2);
    if (shown.startsWith(QLatin1Char('-')))
        return -1;
    return shown == QLatin1String("0.00") || shown == nonFiniteText ? 0 : 1;
}

QString formatCompactAmount(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText;
    if (value >= 100'000)
        return scaledFixed(value, 1, 5) + QLatin1Char('L');
    if (value >= 1'000)
        return scaledFixed(value, 1, 3) + QLatin1Char('K');
    return scaledFixed(value, 0, 0);
}

QString formatRate(double percent)
{
    if (!std::isfinite(percent))
        return nonFiniteText;
    return formatBareRate(percent) + QLatin1Char('%');
}

QString formatBareRate(double percent)
{
    if (!std::isfinite(percent))
        return nonFiniteText;
    // GST has rates of three decimals: CGST and SGST of 0.125 % each on a 0.25 % supply.
    QString text = formatDecimal(percent, 4);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

bool isCarriedForwardNet(double netPayable)
{
    return std::isfinite(netPayable) && formatDecimal(netPayable, 2).startsWith(QLatin1Char('-'));
}

QString netPayableDirection(double netPayable)
{
    return isCarriedForwardNet(netPayable) ? QStringLiteral("to carry forward") : QStringLiteral("payable");
}

QString formatBareNetPayable(double netPayable)
{
    if (!std::isfinite(netPayable))
        return nonFiniteText;
    return formatDecimal(std::fabs(netPayable), 2) + QStringLiteral(" (") + netPayableDirection(netPayable) +
           QLatin1Char(')');
}

QString formatNetPayable(double netPayable)
{
    if (!std::isfinite(netPayable))
        return nonFiniteText;
    return QStringLiteral("₹") + formatBareNetPayable(netPayable);
}

QString formatQuantity(double value)
{
    return formatDecimal(value, 2);
}

QString formatShortestDecimal(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText;
    if (value == 0)
        return QStringLiteral("0.0");
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString formatStockQuantity(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText;
    return formatDecimal(value, value == std::trunc(value) ? 0 : 2);
}

std::optional<double> parseDecimal(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype i = trimmed.startsWith(QLatin1Char('-')) ? 1 : 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        if (isAsciiDigit(c)) {
            seenDigit = true;
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit)
        return std::nullopt;
    const QByteArray ascii = trimmed.toLatin1();
    double value = 0;
    const auto result = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value);
    if (result.ec != std::errc() || result.ptr != ascii.constData() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value == 0 ? 0.0 : value;
}
