#include "core/reports/gst_head_pdf_table.h"

#include "core/common/number_format.h"
#include "platform/pdf/pdf_elements.h"

PdfElement gstHeadPdfTable(const PdfKit &kit, const std::vector<GstHeadPdfLine> &lines)
{
    return gstHeadPdfTable(kit, lines, QStringLiteral("Collected"), QStringLiteral("Paid"));
}

PdfElement gstHeadPdfTable(const PdfKit &kit, const std::vector<GstHeadPdfLine> &lines, const QString &collectedTitle,
                           const QString &paidTitle)
{
    PdfTable table{.columnWidths = {PdfColumnWidth::relative(1.4), PdfColumnWidth::relative(1.4),
                                    PdfColumnWidth::relative(1.4), PdfColumnWidth::relative(1.8)},
                   .border = PdfKit::tableBorder()};
    table.rows.push_back(kit.tableHeaderRow(
        {QStringLiteral("Head"), collectedTitle, paidTitle, QStringLiteral("Net")}));
    for (const GstHeadPdfLine &line : lines) {
        table.rows.push_back(kit.tableRow({line.label, formatDecimal(line.head.collected, 2),
                                           formatDecimal(line.head.paid, 2), formatBareNetPayable(line.head.netPayable)},
                                          line.zebra, line.bold));
    }
    return pdf::table(std::move(table));
}
