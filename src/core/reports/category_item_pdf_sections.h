#pragma once

#include "core/reports/report_pdf_flow.h"

#include <vector>

// The two sections the by-category-and-item PDFs share: "By Category" over its table, a 20 pt
// gap, "By Item" over its table.
std::vector<ReportPdfFlow::Block> categoryItemPdfSections(ReportPdfFlow::Table categories, ReportPdfFlow::Table items);
