#include "features/billing/bill_text.h"

#include "core/billing/bill_models.h"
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

QString billDateTimeText(const QDateTime &instant)
{
    if (!instant.isValid())
        return {};
    return paddedDateText(istDate(instant)) + QStringLiteral(" at ") + istTimeText(instant);
}
