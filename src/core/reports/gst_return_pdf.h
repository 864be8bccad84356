#pragma once

#include "core/pdf/pdf_kit.h"
#include "core/reports/gst_return_figures.h"

#include <QStringList>

#include <optional>
#include <vector>

// The pieces that the GST return PDFs share.

// The tax table of a return: "Head", "Payable", "ITC Available", "Net" for IGST, CGST, SGST and
// Cess in that order, the CGST and Cess rows shaded, none bold.
PdfElement gstReturnHeadsPdfTable(const PdfKit &kit, const GstReturnHeads &heads);

// The credit as five stat cards, IGST, CGST, SGST, Cess and the emphasised "Total ITC".
PdfElement gstReturnItcStatCards(const PdfKit &kit, const GstReturnItc &itc);

// Puts text into the content at index at, as a note card with a gap of 16 below it, when there is
// one.
void insertGstReportNote(const PdfKit &kit, std::vector<PdfElement> &content, std::size_t at,
                         const std::optional<QString> &text);
// The sentence on the bills the report leaves out, and under it the table that names each bill
// and credit note left out, inserted so, when the reply said.
void insertLeftOutBillsNote(const PdfKit &kit, std::vector<PdfElement> &content, std::size_t at,
                            const std::optional<GstLeftOutBills> &leftOut);

// What the credit notes exceed a figure by, one sentence a line, to stand under the figure:
// nothing when there are no lines.
std::vector<PdfElement> gstReturnExcessPdfNote(const PdfKit &kit, const QStringList &lines);
