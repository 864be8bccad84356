#include "features/reports/gst_head_report_row.h"

#include "core/common/number_format.h"

ReportRow gstHeadReportRow(const QString &label, const GstHeadSummary &head, bool bold)
{
    const TextColor netColor = isCarriedForwardNet(head.netPayable) ? TextColor::Primary : TextColor::Error;
    return {{label, TextColor::Role, bold},
            {formatMoney(head.collected), TextColor::Role, bold},
            {formatMoney(head.paid), TextColor::Role, bold},
            {formatNetPayable(head.netPayable), netColor, true}};
}
