#include "core/common/tax_rates_label.h"

#include "core/common/number_format.h"

#include <QStringList>

QString taxRatesLabel(std::initializer_list<TaxRate> rates)
{
    QStringList parts;
    for (const TaxRate &rate : rates) {
        if (rate.percent > 0)
            parts << QLatin1String(rate.name) + QLatin1Char(' ') + formatRate(rate.percent);
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" @ ") + parts.join(QStringLiteral(" + "));
}
