#pragma once

#include <QColor>
#include <QMargins>
#include <QPoint>

class QPainter;
class QRect;

// A soft shadow of a rounded box: the box's shape in `color`, moved by `offset`
// and blurred by `blurRadius` (a Gaussian of sigma 0.57735 * radius + 0.5).
// Painted as a nine-patch of one small blurred tile, so any box size costs the
// same.
class BoxShadow
{
public:
    BoxShadow(const QColor &color, QPoint offset, qreal blurRadius);

    // How far the shadow reaches beyond the box on each side.
    QMargins extent() const;

    void paint(QPainter *painter, const QRect &box, int cornerRadius) const;

private:
    int reach() const;

    QColor m_color;
    QPoint m_offset;
    qreal m_sigma;
};
