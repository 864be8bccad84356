#pragma once

#include "core/reports/gst_head_summary.h"
#include "features/reports/report_table_model.h"

// One head of a GST return's tax table: the label, the payable and credit amounts, and the net
// worded by its direction, bold, red when payable and in the primary colour when carried forward.
ReportRow gstHeadReportRow(const QString &label, const GstHeadSummary &head);
