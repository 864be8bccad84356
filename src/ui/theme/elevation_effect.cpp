#include "ui/theme/elevation_effect.h"

#include "platform/ui/box_shadow.h"

#include <QAbstractButton>
#include <QPainter>

namespace {

// A key light from above: the shadow drops by the elevation and blurs over twice it.
BoxShadow shadowAt(const QColor &color, int elevation)
{
    return BoxShadow(color, QPoint(0, elevation), 2.0 * elevation);
}

} // namespace

ElevationEffect::ElevationEffect(const QColor &color, int cornerRadius, QAbstractButton *button)
    : QGraphicsEffect(button)
    , m_button(button)
    , m_color(color)
    , m_cornerRadius(cornerRadius)
{
}

int ElevationEffect::elevation() const
{
    if (!m_button || !m_button->isEnabled())
        return 0;
    if (m_button->isDown())
        return kPressed;
    if (m_button->underMouse())
        return kHovered;
    return kResting;
}

QRectF ElevationEffect::boundingRectFor(const QRectF &rect) const
{
    // The highest elevation reaches furthest; the area stays put as the state changes.
    return rect.marginsAdded(QMarginsF(shadowAt(m_color, kHovered).extent()));
}

void ElevationEffect::draw(QPainter *painter)
{
    const int height = elevation();
    if (height > 0) {
        painter->save();
        shadowAt(m_color, height).paint(painter, sourceBoundingRect(Qt::LogicalCoordinates).toAlignedRect(),
                                        m_cornerRadius);
        painter->restore();
    }
    drawSource(painter);
}

#include "moc_elevation_effect.cpp"
