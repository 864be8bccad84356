#include "core/common/paise.h"

#include "core/common/number_format.h"

#include <cmath>
#include <limits>

namespace {

// ₹10^13: every whole number of paise up to here is a double whose shortest text is exact.
constexpr qint64 largestPaise = 1'000'000'000'000'000;

// The digits of the amount's two-decimal text, so that a sum counts what the rows show.
qint64 toPaise(double rupees)
{
    QString digits = formatDecimal(rupees, 2);
    digits.remove(QLatin1Char('.'));
    return digits.toLongLong();
}

} // namespace

void PaiseSum::add(double rupees)
{
    if (!m_exact)
        return;
    if (!std::isfinite(rupees) || std::fabs(rupees) > double(largestPaise / 100)) {
        m_exact = false;
        return;
    }
    m_paise += toPaise(rupees);
    m_exact = m_paise >= -largestPaise && m_paise <= largestPaise;
}

double PaiseSum::rupees() const
{
    if (!m_exact)
        return std::numeric_limits<double>::quiet_NaN();
    return double(m_paise) / 100;
}

double sumRupees(std::initializer_list<double> amounts)
{
    return sumRupees<std::initializer_list<double>>(amounts);
}
