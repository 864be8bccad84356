#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>

class QPainter;

// Paints a blurred shadow of a shape, fading out over `spread` pixels and moved by `offset`.
// The shape itself is drawn over it afterwards, so the inside need not be clean.
void paintSoftShadow(QPainter &painter, const QPainterPath &shape, QColor color, int spread, QPointF offset);
