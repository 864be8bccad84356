#pragma once

#include "platform/pdf/pdf_element.h"
#include "platform/pdf/pdf_page_format.h"

#include <functional>
#include <vector>

// Where a page stands in its document: page numbers count from 1 through every flow.
struct PdfPageContext {
    int pageNumber{};
    int pageCount{};
};

// Builds the footer of one page; it stands at the foot of the page's content area.
using PdfFooterBuilder = std::function<PdfElement(const PdfPageContext &)>;

// A run of content over as many pages as it needs, starting on a new page. The content is laid
// out top to bottom and left-aligned, like a column.
struct PdfFlow {
    PdfPageFormat format = PdfPageFormat::a4();
    std::vector<PdfElement> content{};
    PdfFooterBuilder footer{};
};
