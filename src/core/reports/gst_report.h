#pragma once

#include "core/reports/gst_head_summary.h"
#include "core/reports/gst_purchase_row.h"
#include "core/reports/gst_report_side.h"
#include "core/reports/gst_return_figures.h"
#include "core/reports/gst_sales_invoice_row.h"

#include <QDateTime>

// The Basic GST report of a period: GST collected on sales set against GST paid on purchases,
// head by head, with each side's rate breakdown and documents. Every figure is the back-end's.
// Each head's net is only the difference between the two, before notes and whatever credit the
// law allows: GSTR-3B works out what is payable. The heads are never added together.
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

    // What every screen and document calls a head's net: "Collected less paid".
    static QString differenceLabel();
    // What that figure is, and that it is not what is payable.
    static QString differenceNote();
};
