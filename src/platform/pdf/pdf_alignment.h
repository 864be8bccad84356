#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where a child sits inside a larger area: x and y run from -1 (left, top) through 0 (centre)
// to 1 (right, bottom).
struct PdfAlignment {
    double x = -1;
    double y = -1;

    static constexpr PdfAlignment topLeft() { return {-1, -1}; }
    static constexpr PdfAlignment topCenter() { return {0, -1}; }
    static constexpr PdfAlignment topRight() { return {1, -1}; }
    static constexpr PdfAlignment centerLeft() { return {-1, 0}; }
    static constexpr PdfAlignment center() { return {0, 0}; }
    static constexpr PdfAlignment centerRight() { return {1, 0}; }
    static constexpr PdfAlignment bottomLeft() { return {-1, 1}; }
    static constexpr PdfAlignment bottomCenter() { return {0, 1}; }
    static constexpr PdfAlignment bottomRight() { return {1, 1}; }

    // The top-left corner of a child of the given size placed in area.
    QPointF place(const QSizeF &child, const QRectF &area) const;

    friend constexpr bool operator==(const PdfAlignment &, const PdfAlignment &) = default;
};
