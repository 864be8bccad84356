#pragma once

#include "core/reports/gst_head_summary.h"
#include "core/reports/gst_purchase_row.h"
#include "core/reports/gst_report_side.h"
#include "core/reports/gst_return_figures.h"
#include "core/reports/gst_sales_invoice_row.h"

#include <QDateTime>

// The Basic GST report of a period: GST collected on sales set against GST paid on purchases,
// head by head, with each side's rate breakdown and documents. Every figure is the back-end's.
struct GstReport {
    QDateTime from;
    QDateTime to;
    GstReportSide<GstSalesInvoiceRow> sales;
    GstReportSide<GstPurchaseRow> purchases;
    GstHeadSummary cgst;
    GstHeadSummary sgst;
    GstHeadSummary igst;
    GstHeadSummary cess;
    GstHeadSummary total;
    // The bills the report leaves out; none from a back-end that does not say.
    std::optional<GstLeftOutBills> leftOutBills;

    // Every key is required; TypeError or FormatError for a reply of another shape.
    static GstReport fromJson(const Json &json);
};
