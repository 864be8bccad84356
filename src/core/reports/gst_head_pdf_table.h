#pragma once

#include "core/pdf/pdf_kit.h"
#include "core/reports/gst_head_summary.h"

#include <QString>

#include <vector>

// One line of a head table: the head's label and figures, shaded or not.
struct GstHeadPdfLine {
    QString label;
    GstHeadSummary head;
    bool zebra = false;
};

// What a head table calls its figure columns, and how it writes a head's net.
struct GstHeadPdfColumns {
    QString collected;
    QString paid;
    QString net;
    QString (*netText)(double netPayable);
};

// The table of GST heads that the GST report PDFs share: "Head" and the three figure columns in
// widths 1.4 : 1.4 : 1.4 : 1.8 across the page.
PdfElement gstHeadPdfTable(const PdfKit &kit, const std::vector<GstHeadPdfLine> &lines,
                           const GstHeadPdfColumns &columns);
