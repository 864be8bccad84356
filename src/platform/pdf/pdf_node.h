#pragma once

#include "platform/pdf/pdf_constraints.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

class PdfPageCursor;
class PdfPainter;
class PdfTheme;

// One element of a document tree. Nodes are immutable once built and may be shared; each
// caches its layouts, so measuring again under the same constraints costs nothing.
class PdfNode {
public:
    virtual ~PdfNode() = default;

    // The node's size under constraints.
    virtual QSizeF layout(const PdfTheme &theme, const PdfConstraints &constraints) const = 0;
    // Draws the layout that constraints gave, its top-left corner at origin.
    virtual void paint(PdfPainter &painter, const QPointF &origin, const PdfConstraints &constraints) const = 0;

    // The narrowest width at which the content still fits without overflowing, and the width
    // it takes when nothing limits it.
    virtual double minIntrinsicWidth(const PdfTheme &theme) const;
    virtual double maxIntrinsicWidth(const PdfTheme &theme) const;

    // Places the node in a page flow, its left edge at x, laid out under constraints (whose
    // height is unbounded). A node that can continue on the next page (a column, a paragraph,
    // a wrap, a table) breaks where it allows; any other node moves to the next page whole when
    // it does not fit.
    virtual void paginate(PdfPageCursor &cursor, double x, const PdfConstraints &constraints) const;

    // Its share of a row's or column's free space (0: sized by its content).
    virtual double flex() const { return 0; }
    // Fixed space along a row's or column's main axis, for a gap.
    virtual std::optional<double> gap() const { return std::nullopt; }
};
