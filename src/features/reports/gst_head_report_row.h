#pragma once

#include "core/reports/gst_head_summary.h"
#include "features/reports/report_table_model.h"

// One head of a GST head table: the label, the collected and paid amounts, and the net worded by
// its direction, bold, red when payable and in the primary colour when carried forward. A bold row
// sets every cell in bold.
ReportRow gstHeadReportRow(const QString &label, const GstHeadSummary &head, bool bold = false);
