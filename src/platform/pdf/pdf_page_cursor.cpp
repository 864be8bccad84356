#include "platform/pdf/pdf_page_cursor.h"

#include "platform/pdf/pdf_constraints.h"
#include "platform/pdf/pdf_painter.h"

#include <algorithm>
#include <cmath>

namespace {

// Measures summed over many rows pick up rounding noise; a block that fits to within this
// still fits.
} // namespace

PdfPageCursor::PdfPageCursor(const PdfTheme &theme)
    : m_theme(theme)
{
}

void PdfPageCursor::beginFlow(int flow, const PdfPageFormat &format,
                              std::function<double(int pageNumber)> footerHeight)
{
    m_flow = flow;
    m_format = format;
    m_footerHeight = std::move(footerHeight);
    startPage(false);
}

void PdfPageCursor::startPage(bool breaking)
{
    const int number = int(m_pages.size()) + 1;
    const double footer = m_footerHeight ? m_footerHeight(number) : 0;
    const PdfEdgeInsets &m = m_format.margins;
    const QRectF area(m.left, m.top, m_format.width - m.horizontal(),
                      std::max(0.0, m_format.height - m.vertical() - footer));
    m_pages.push_back(Page{m_format, m_flow, area, footer, {}});
    m_y = area.top();
    m_pageStartedByBreak = breaking;
}

double PdfPageCursor::remaining() const
{
    return m_pages.back().contentArea.bottom() - m_y;
}

bool PdfPageCursor::atPageTop() const
{
    return m_y <= m_pages.back().contentArea.top() + pdfLayoutTolerance;
}

void PdfPageCursor::newPage()
{
    startPage(true);
}

QPointF PdfPageCursor::place(double x, const QSizeF &size, BlockPainter paint, bool allowBreak)
{
    // A NaN height would make every later comparison false: nothing after it would ever
    // break onto a new page.
    const double height = std::isnan(size.height()) ? 0 : size.height();
    if (allowBreak && height > remaining() + pdfLayoutTolerance && !atPageTop())
        newPage();
    const QPointF origin(x, m_y);
    if (height > remaining() + pdfLayoutTolerance) {
        const QRectF clip = current().contentArea;
        current().steps.push_back([paint = std::move(paint), origin, clip](PdfPainter &painter) {
            painter.pushClip(clip);
            paint(painter, origin);
            painter.popClip();
        });
    } else {
        current().steps.push_back([paint = std::move(paint), origin](PdfPainter &painter) {
            paint(painter, origin);
        });
    }
    m_y += height;
    return origin;
}

void PdfPageCursor::skip(double height)
{
    if (!(height > 0)) // NaN included
        return;
    if (atPageTop() && m_pageStartedByBreak)
        return;
    if (height > remaining() + pdfLayoutTolerance) {
        // The page is full; the next block starts the new one, so that space at the very end
        // of a flow leaves no blank page behind.
        m_y = std::max(m_y, current().contentArea.bottom());
        return;
    }
    m_y += height;
}

void PdfPageCursor::draw(Step step)
{
    current().steps.push_back(std::move(step));
}
