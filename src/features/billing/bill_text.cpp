/*
 * Turns bills, their lines and credit notes into the wording shown to the user. The functions keep
 * no state: each builds its text from its arguments, with dates and times taken in India.
 */
#include "features/billing/bill_text.h"

#include "core/billing/bill_models.h"
#include "core/common/code_label.h"
#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "core/common/number_format.h"
#include "core/common/tax_rates_label.h"

QString billItemTaxLabel(const BillItem &item)
{
    return taxRatesLabel({{"CGST", item.cgstPercent},
                          {"SGST", item.sgstPercent},
                          {"IGST", item.igstPercent},
                          {"Cess", item.cessPercent}});
}

// A percentage above zero wins over the amount, so a discount is written once. A missing or zero
// percentage falls through to the amount.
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

// Credited wording needs both a credit note and a paid amount that counts as zero; with money paid
// as well, the status keeps its usual label. A status other than PAID or PARTIAL reads as DUE.
QString billStatusText(const Bill &bill)
{
    const bool credited = !bill.creditNotes.isEmpty() && shownMoneySign(bill.paidAmount) == 0;
    if (bill.paymentStatus == QLatin1String("PAID"))
        return credited ? QStringLiteral("Credited") : codeLabel(bill.paymentStatus);
    if (bill.paymentStatus == QLatin1String("PARTIAL"))
        return credited ? QStringLiteral("Partly credited") : codeLabel(bill.paymentStatus);
    return codeLabel(QStringLiteral("DUE"));
}

// Credit notes are named only beside an amount still due. Notes of 100.00 and 52.26 are added up
// into "credit notes ₹152.26".
QString billDueText(const Bill &bill)
{
    if (bill.dueAmount <= 0)
        return {};
    QString text = QStringLiteral("Due ") + formatMoney(bill.dueAmount);
    if (!bill.creditNotes.isEmpty())
        text += (bill.creditNotes.size() == 1 ? QStringLiteral(", credit note ") : QStringLiteral(", credit notes "))
                + formatMoney(DueNote::totalOf(bill.creditNotes));
    return text;
}

// Both values go in with one arg call, so a percent sign and digit inside the note number is not
// taken for a placeholder.
QString billCreditNoteText(const DueNote &note)
{
    return QStringLiteral("Credit note %1, %2").arg(note.number, paddedDateText(istDate(note.appliedAt)));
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
