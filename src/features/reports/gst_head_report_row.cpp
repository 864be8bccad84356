#include "features/reports/gst_head_report_row.h"

#include "core/common/number_format.h"

ReportRow gstHeadReportRow(const QString &label, const GstHeadSummary &head)
{
    const TextColor netColor = isCarriedForwardNet(head.netPayable) ? TextColor::Primary : TextColor::Error;
    return {{label},
            {formatMoney(head.collected)},
            {formatMoney(head.paid)},
            {formatNetPayable(head.netPayable), netColor, true}};
}
