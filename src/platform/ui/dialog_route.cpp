#include "platform/ui/dialog_route.h"

#include "platform/ui/route_style.h"
#include "platform/ui/route_surface.h"

DialogRoute::DialogRoute(Navigator *navigator, QWidget *content, DialogOptions options)
    : ModalRoute(RouteKind::Dialog, navigator, content)
    , m_transparent(options.transparentBackground)
    , m_cornerRadius(options.cornerRadius)
{
    setDismissible(options.barrierDismissible);
    setReturnsFocusOnClose(options.returnsFocus);
}

void DialogRoute::layoutContent()
{
    const RouteStyle &s = style();
    RouteSurface *card = surface();
    card->setShape(m_transparent ? QColor(Qt::transparent) : s.dialogBackground,
                   m_cornerRadius >= 0 ? m_cornerRadius : s.dialogRadius,
                   RouteSurface::Corners::All);

    const QRect available = rect().adjusted(s.dialogInsetHorizontal, s.dialogInsetVertical,
                                            -s.dialogInsetHorizontal, -s.dialogInsetVertical);
    const QSize hint = card->sizeHint().expandedTo(card->minimumSizeHint());
    const int maxWidth = qMax(0, available.width());
    const int minWidth = m_transparent ? 0 : s.dialogMinWidth;
    const int width = qBound(qMin(minWidth, maxWidth), hint.width(), maxWidth);
    const int wanted = card->hasHeightForWidth() ? card->heightForWidth(width) : hint.height();
    const int height = qBound(0, wanted, qMax(0, available.height()));

    QRect geometry(0, 0, width, height);
    geometry.moveCenter(rect().center());
    card->setGeometry(geometry);
    update();
}

#include "moc_dialog_route.cpp"
