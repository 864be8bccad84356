#include "features/billing/bill_text.h"

#include "core/billing/bill_models.h"
#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "core/common/number_format.h"

#include <QStringList>

QString billItemTaxLabel(const BillItem &item)
{
    QStringList parts;
    const auto add = [&parts](const char *name, double percent) {
        if (percent > 0)
            parts << QLatin1String(name) + QLatin1Char(' ') + formatRate(percent);
    };
    add("CGST", item.cgstPercent);
    add("SGST", item.sgstPercent);
    add("IGST", item.igstPercent);
    add("Cess", item.cessPercent);
    return parts.isEmpty() ? QString() : QStringLiteral(" @ ") + parts.join(QStringLiteral(" + "));
}

QString billDateTimeText(const QDateTime &instant)
{
    if (!instant.isValid())
        return {};
    return paddedDateText(istDate(instant)) + QStringLiteral(" at ") + istTimeText(instant);
}
