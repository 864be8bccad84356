#include "core/reports/gst_head_pdf_table.h"

#include "core/common/number_format.h"
#include "platform/pdf/pdf_elements.h"

PdfElement gstHeadPdfTable(const PdfKit &kit, const std::vector<GstHeadPdfLine> &lines,
                           const GstHeadPdfColumns &columns)
{
    PdfTable table{.columnWidths = {PdfColumnWidth::relative(1.4), PdfColumnWidth::relative(1.4),
                                    PdfColumnWidth::relative(1.4), PdfColumnWidth::relative(1.8)},
                   .border = PdfKit::tableBorder()};
    table.rows.push_back(kit.tableHeaderRow({QStringLiteral("Head"), columns.collected, columns.paid, columns.net}));
    for (const GstHeadPdfLine &line : lines) {
        table.rows.push_back(kit.tableRow({line.label, formatDecimal(line.head.collected, 2),
                                           formatDecimal(line.head.paid, 2), columns.netText(line.head.netPayable)},
                                          line.zebra));
    }
    return pdf::table(std::move(table));
}
