/*
 * Makes the pieces that GST return PDFs have in common: the tax table, the credit cards and the
 * note cards. Two functions return an element, one returns a list to append, and the insert
 * functions change the caller's content in place. An insertion moves what stood at the index and
 * after it, so indexes taken earlier must be adjusted, or insertions made from the back.
 */
#include "core/reports/gst_return_pdf.h"

#include "core/common/number_format.h"
#include "core/reports/gst_head_pdf_table.h"
#include "platform/pdf/pdf_elements.h"

PdfElement gstReturnHeadsPdfTable(const PdfKit &kit, const GstReturnHeads &heads)
{
    return gstHeadPdfTable(kit,
                           {{QStringLiteral("IGST"), heads.igst},
                            {QStringLiteral("CGST"), heads.cgst, true},
                            {QStringLiteral("SGST"), heads.sgst},
                            {QStringLiteral("Cess"), heads.cess, true}},
                           {QStringLiteral("Payable"), QStringLiteral("ITC Available"), QStringLiteral("Net"),
                            formatBareNetPayable});
}

PdfElement gstReturnItcStatCards(const PdfKit &kit, const GstReturnItc &itc)
{
    return kit.statCards({PdfStat(QStringLiteral("IGST"), formatDecimal(itc.igstAmount, 2)),
                          PdfStat(QStringLiteral("CGST"), formatDecimal(itc.cgstAmount, 2)),
                          PdfStat(QStringLiteral("SGST"), formatDecimal(itc.sgstAmount, 2)),
                          PdfStat(QStringLiteral("Cess"), formatDecimal(itc.cessAmount, 2)),
                          PdfStat(QStringLiteral("Total ITC"), formatDecimal(itc.totalItc, 2), true)});
}

void insertGstReportNote(const PdfKit &kit, std::vector<PdfElement> &content, std::size_t at,
                         const std::optional<QString> &text)
{
    if (!text)
        return;
    // The index must not be beyond the content's size; a value equal to the size appends.
    const auto where = content.begin() + std::ptrdiff_t(at);
    // The gap goes in first and the card then goes in front of it, which leaves card, gap, old
    // content. The inner call's returned iterator is needed because growing the vector can
    // invalidate the earlier one.
    content.insert(content.insert(where, pdf::gap(16)), kit.noteCard(*text));
}

void insertLeftOutBillsNote(const PdfKit &kit, std::vector<PdfElement> &content, std::size_t at,
                            const std::optional<GstLeftOutBills> &leftOut)
{
    if (!leftOut)
        return;
    const auto amount = [](double value) { return formatDecimal(value, 2); };
    // The block is put together first and inserted in one step, so its parts keep their order and
    // one index is enough.
    std::vector<PdfElement> block{kit.noteCard(leftOut->text(amount))};
    // Each bill and note left out by name, under the sentence.
    const QList<QStringList> rows = leftOut->documentRows(amount);
    if (!rows.isEmpty()) {
        block.push_back(pdf::gap(8));
        block.push_back(kit.table(GstLeftOutBills::documentHeaders(), std::vector<QStringList>(rows.cbegin(), rows.cend()),
                                  {{4, PdfAlignment::centerRight()}}));
    }
    block.push_back(pdf::gap(16));
    content.insert(content.begin() + std::ptrdiff_t(at), block.begin(), block.end());
}

std::vector<PdfElement> gstReturnExcessPdfNote(const PdfKit &kit, const QStringList &lines)
{
    // Returning nothing also drops the gap, so a figure without excess leaves no blank space under
    // it.
    if (lines.isEmpty())
        return {};
    return {pdf::gap(8), kit.noteCard(lines.join(QLatin1Char('\n')))};
}
