#include "platform/ui/drawer_route.h"

#include "platform/ui/route_style.h"
#include "platform/ui/route_surface.h"

DrawerRoute::DrawerRoute(Navigator *navigator, QWidget *content)
    : ModalRoute(RouteKind::Drawer, navigator, content)
{
    setDismissible(true);
}

void DrawerRoute::layoutContent()
{
    const RouteStyle &s = style();
    surface()->setShape(s.drawerBackground, s.drawerRadius, RouteSurface::Corners::End);
    const int width = qMax(0, qMin(s.drawerWidth, this->width() - s.drawerMinScrimWidth));
    surface()->setGeometry(0, 0, width, height());
    update();
}

#include "moc_drawer_route.cpp"
