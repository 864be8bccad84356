#include "core/returns/credit_note_time_limit.h"

#include "core/common/date_text.h"
#include "core/reports/report_period_selection.h"
#include "core/reports/report_period_text.h"

namespace CreditNoteTimeLimit {

QDate deadline(QDate billDay)
{
    return QDate(ReportPeriodSelection::financialYearStartOf(billDay) + 1, 11, 30);
}

std::optional<QString> notice(QDate billDay, QDate today)
{
    if (!billDay.isValid() || today <= deadline(billDay))
        return std::nullopt;
    return QStringLiteral("A GST credit note for a bill of %1 could be issued until %2. This return is recorded "
                          "without a tax adjustment and left out of GSTR-1; the refund is the same.")
        .arg(financialYearText(ReportPeriodSelection::financialYearStartOf(billDay)), paddedDateText(deadline(billDay)));
}

} // namespace CreditNoteTimeLimit
