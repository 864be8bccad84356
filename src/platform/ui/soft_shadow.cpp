#include "platform/ui/soft_shadow.h"

#include <QPainter>
#include <QPen>

void paintSoftShadow(QPainter &painter, const QPainterPath &shape, QColor color, int spread, QPointF offset)
{
    if (spread <= 0 || color.alpha() == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QPainterPath moved = shape.translated(offset);
    // Nested strokes of growing width add up to an edge that fades linearly outwards.
    QColor step = color;
    step.setAlphaF(color.alphaF() / spread);
    for (int i = spread; i >= 1; --i) {
        painter.setPen(QPen(step, 2.0 * i, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(moved);
    }
    painter.restore();
}
