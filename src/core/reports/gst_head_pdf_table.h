#pragma once

#include "core/pdf/pdf_kit.h"
#include "core/reports/gst_head_summary.h"

#include <QString>

#include <vector>

// One line of a head table: the head's label and figures, shaded or set in bold.
struct GstHeadPdfLine {
    QString label;
    GstHeadSummary head;
    bool zebra = false;
    bool bold = false;
};

// The table of GST heads that the GST report PDFs share: "Head", "Collected", "Paid", "Net"
// in widths 1.4 : 1.4 : 1.4 : 1.8 across the page, the net as "150.00 (to carry forward)".
PdfElement gstHeadPdfTable(const PdfKit &kit, const std::vector<GstHeadPdfLine> &lines);
// The same table with its own titles over the collected and paid columns.
PdfElement gstHeadPdfTable(const PdfKit &kit, const std::vector<GstHeadPdfLine> &lines, const QString &collectedTitle,
                           const QString &paidTitle);
