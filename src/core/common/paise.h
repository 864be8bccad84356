#pragma once

#include <QtGlobal>

#include <functional>
#include <initializer_list>

// Money is added in whole paise, never as doubles, so that figures add up where they are shown:
// 0.1 + 0.2 makes 0.30, and every amount counts as the two decimals it is shown with (₹1.005
// shows as ₹1.01, so two of them make ₹2.02, not ₹2.01). Only the sum goes back to rupees, to be
// formatted once.

// A running total in whole paise. Each amount is rounded half away from zero on the decimal a
// person reads, as formatMoney rounds it.
class PaiseSum {
public:
    void add(double rupees);
    // The total in rupees; NaN (shown as "—") once an amount was not finite or the total left
    // ±₹10^13, beyond which paise no longer convert to rupees without loss.
    double rupees() const;

private:
    qint64 m_paise = 0;
    bool m_exact = true;
};

// The sum of amountOf(item) over the items, or of the items themselves, added in paise.
template <typename Range, typename Amount = std::identity>
double sumRupees(const Range &items, Amount amountOf = {})
{
    PaiseSum sum;
    for (const auto &item : items)
        sum.add(std::invoke(amountOf, item));
    return sum.rupees();
}

double sumRupees(std::initializer_list<double> amounts);
