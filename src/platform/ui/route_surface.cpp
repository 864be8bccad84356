#include "platform/ui/route_surface.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

RouteSurface::RouteSurface(QWidget *content, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (content) {
        layout->addWidget(content);
        content->setVisible(true);
    }
}

void RouteSurface::setShape(QColor background, int radius, Corners corners)
{
    if (background == m_background && radius == m_radius && corners == m_corners)
        return;
    m_background = background;
    m_radius = radius;
    m_corners = corners;
    update();
}

QPainterPath RouteSurface::outline() const
{
    const QRectF r = rect();
    const qreal radius = qMin<qreal>(m_radius, qMin(r.width(), r.height()) / 2);
    QPainterPath path;
    if (m_corners == Corners::All) {
        path.addRoundedRect(r, radius, radius);
        return path;
    }
    // Only two neighbouring corners are rounded: the top ones of a sheet, the end ones of a drawer.
    const bool top = m_corners == Corners::Top;
    const qreal d = 2 * radius;
    path.moveTo(r.left(), r.bottom());
    if (top) {
        path.lineTo(r.left(), r.top() + radius);
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
        path.lineTo(r.right() - radius, r.top());
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
        path.lineTo(r.right(), r.bottom());
    } else {
        path.lineTo(r.left(), r.top());
        path.lineTo(r.right() - radius, r.top());
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
        path.lineTo(r.right(), r.bottom() - radius);
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
    }
    path.closeSubpath();
    return path;
}

bool RouteSurface::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        Q_EMIT layoutRequested();
    return handled;
}

void RouteSurface::paintEvent(QPaintEvent *)
{
    if (m_background.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline(), m_background);
}

void RouteSurface::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void RouteSurface::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void RouteSurface::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

#include "moc_route_surface.cpp"
