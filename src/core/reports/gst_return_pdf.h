#pragma once

#include "core/pdf/pdf_kit.h"
#include "core/reports/gst_return_figures.h"

// The pieces that the GST return PDFs share.

// The tax table of a return: "Head", "Payable", "ITC Available", "Net" for IGST, CGST, SGST and
// Cess in that order, the CGST and Cess rows shaded, none bold.
PdfElement gstReturnHeadsPdfTable(const PdfKit &kit, const GstReturnHeads &heads);

// The credit as five stat cards, IGST, CGST, SGST, Cess and the emphasised "Total ITC".
PdfElement gstReturnItcStatCards(const PdfKit &kit, const GstReturnItc &itc);
