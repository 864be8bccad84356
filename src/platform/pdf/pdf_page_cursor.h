#pragma once

#include "platform/pdf/pdf_page_format.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <vector>

class PdfPainter;
class PdfTheme;

// Walks down the pages of a document while its flows are laid out: places blocks one under
// another, starts a new page when a block does not fit, and records how to paint each page.
class PdfPageCursor {
public:
    using Step = std::function<void(PdfPainter &)>;
    using BlockPainter = std::function<void(PdfPainter &, const QPointF &origin)>;

    struct Page {
        PdfPageFormat format;
        int flow;
        // The area left for content once the footer has its room, in page coordinates.
        QRectF contentArea;
        double footerHeight;
        std::vector<Step> steps;
    };

    // footerHeight gives the height of the footer of a page by its number (from 1).
    explicit PdfPageCursor(const PdfTheme &theme);

    const PdfTheme &theme() const { return m_theme; }

    // Starts a flow on a new page.
    void beginFlow(int flow, const PdfPageFormat &format, std::function<double(int pageNumber)> footerHeight);

    double y() const { return m_y; }
    double remaining() const;
    // Nothing has been placed on the current page yet.
    bool atPageTop() const;
    void newPage();

    // Places a block of the given size at x, on a new page when it does not fit on this one
    // (unless allowBreak is false). A block that still does not fit (taller than a whole page)
    // is cut off at the page's content area. Returns where the block went.
    QPointF place(double x, const QSizeF &size, BlockPainter paint, bool allowBreak = true);
    // Leaves vertical space. Space that does not fit fills the page (the next block goes on a
    // new one), and space at the top of a page that a break started is dropped.
    void skip(double height);
    // Adds a paint step to the current page without taking space (drawn after what came before).
    void draw(Step step);

    std::vector<Page> takePages() { return std::move(m_pages); }

private:
    Page &current() { return m_pages.back(); }
    void startPage(bool breaking);

    const PdfTheme &m_theme;
    std::vector<Page> m_pages;
    int m_flow = -1;
    PdfPageFormat m_format;
    std::function<double(int)> m_footerHeight;
    double m_y = 0;
    bool m_pageStartedByBreak = false;
};
