#include "core/reports/report_pdf_blocks.h"

#include "core/reports/report_pdf.h"
#include "platform/pdf/pdf_elements.h"

#include <map>

QByteArray renderReportPdfBlocks(const ReportPdfBlocks &blocks)
{
    PdfKit kit = PdfKit::create();
    std::vector<PdfElement> content;
    if (!blocks.stats.empty())
        content.push_back(kit.statCards(blocks.stats));
    for (size_t i = 0; i < blocks.sections.size(); ++i) {
        const ReportPdfBlocks::Section &section = blocks.sections.at(i);
        content.push_back(pdf::gap(i == 0 ? 20 : 16));
        content.push_back(kit.sectionTitle(section.title));
        std::map<int, PdfAlignment> alignments;
        for (int column = 0; column < section.headers.size(); ++column) {
            const bool right = column < section.rightAligned.size() && section.rightAligned.at(column);
            alignments.emplace(column, right ? PdfAlignment::centerRight() : PdfAlignment::centerLeft());
        }
        content.push_back(kit.table(section.headers, section.rows, alignments));
    }
    return renderReportPdf(kit, blocks.title, blocks.from, blocks.to, std::move(content));
}
