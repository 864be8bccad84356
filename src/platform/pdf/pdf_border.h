#pragma once

#include <QColor>

// One edge of a box or table: a line of the given width in points; no line when the width is 0.
struct PdfBorderSide {
    double width = 0;
    QColor color = Qt::black;

    bool isNone() const { return width <= 0; }
    friend bool operator==(const PdfBorderSide &, const PdfBorderSide &) = default;
};

// The four edges of a box. Borders are drawn inside the box's edge and take no layout space.
struct PdfBorder {
    PdfBorderSide left{};
    PdfBorderSide top{};
    PdfBorderSide right{};
    PdfBorderSide bottom{};

    static PdfBorder all(double width, const QColor &color);

    bool isNone() const { return left.isNone() && top.isNone() && right.isNone() && bottom.isNone(); }
    bool isUniform() const { return left == top && top == right && right == bottom; }
};
