#pragma once

#include "platform/ui/route_layer.h"

class RouteSurface;
struct RouteStyle;

// A route drawn over the ones beneath: a scrim over the whole navigator and the content on a
// surface. A click on the scrim closes the route when it is dismissible.
class ModalRoute : public RouteLayer {
    Q_OBJECT
public:
    RouteSurface *surface() const { return m_surface; }

protected:
    ModalRoute(RouteKind kind, Navigator *navigator, QWidget *content);

    const RouteStyle &style() const;

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    RouteSurface *m_surface;
    bool m_pressedOnScrim = false;
};
