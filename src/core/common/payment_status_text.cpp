#include "core/common/payment_status_text.h"

#include "core/common/code_label.h"
#include "core/common/number_format.h"

QString paymentStatusText(const QString &status, double paidAmount, double notesDueReduction)
{
    const bool credited = shownMoneySign(notesDueReduction) > 0 && shownMoneySign(paidAmount) == 0;
    if (status == QLatin1String("PAID"))
        return credited ? QStringLiteral("Credited") : codeLabel(status);
    if (status == QLatin1String("PARTIAL"))
        return credited ? QStringLiteral("Partly credited") : codeLabel(status);
    return codeLabel(QStringLiteral("DUE"));
}
