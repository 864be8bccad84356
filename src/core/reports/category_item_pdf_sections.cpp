#include "core/reports/category_item_pdf_sections.h"

std::vector<ReportPdfFlow::Block> categoryItemPdfSections(ReportPdfFlow::Table categories, ReportPdfFlow::Table items)
{
    using Flow = ReportPdfFlow;
    return {Flow::SectionTitle{QStringLiteral("By Category")}, std::move(categories), Flow::Gap{20},
            Flow::SectionTitle{QStringLiteral("By Item")}, std::move(items)};
}
