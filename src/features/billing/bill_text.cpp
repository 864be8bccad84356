#include "features/billing/bill_text.h"

#include "core/billing/bill_models.h"
#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "core/common/number_format.h"
#include "core/common/payment_status_text.h"
#include "core/common/tax_rates_label.h"

#include <algorithm>

QString billItemTaxLabel(const BillItem &item)
{
    return taxRatesLabel({{"CGST", item.cgstPercent},
                          {"SGST", item.sgstPercent},
                          {"IGST", item.igstPercent},
                          {"Cess", item.cessPercent}});
}

QString billItemRateText(const BillItem &item)
{
    QString text = formatShortestDecimal(item.quantity) + QStringLiteral(" × ") + formatMoney(item.unitPriceAtSale);
    const QString less = QStringLiteral(" − ");
    if (item.itemDiscountPercent && *item.itemDiscountPercent > 0)
        text += less + formatRate(*item.itemDiscountPercent);
    else if (shownMoneySign(item.itemDiscountAmount) > 0)
        text += less + formatMoney(item.itemDiscountAmount);
    return text;
}

QString billStatusText(const Bill &bill)
{
    return paymentStatusText(bill.paymentStatus, bill.paidAmount, DueNote::dueReductionOf(bill.creditNotes));
}

QString billDueText(const Bill &bill)
{
    if (bill.dueAmount <= 0)
        return {};
    QString text = QStringLiteral("Due ") + formatMoney(bill.dueAmount);
    const auto offDue = std::count_if(bill.creditNotes.cbegin(), bill.creditNotes.cend(),
                                      [](const DueNote &note) { return shownMoneySign(note.dueReduction) > 0; });
    if (offDue > 0)
        text += (offDue == 1 ? QStringLiteral(", credit note ") : QStringLiteral(", credit notes "))
                + formatMoney(DueNote::dueReductionOf(bill.creditNotes));
    return text;
}

QString billWithReturnsText()
{
    return QStringLiteral("This bill has returns and can no longer be edited or deleted.");
}

QString billDateTimeText(const QDateTime &instant)
{
    if (!instant.isValid())
        return {};
    return paddedDateText(istDate(instant)) + QStringLiteral(" at ") + istTimeText(instant);
}
