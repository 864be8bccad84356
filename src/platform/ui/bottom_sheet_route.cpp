#include "platform/ui/bottom_sheet_route.h"

#include "platform/ui/navigator.h"
#include "platform/ui/route_style.h"
#include "platform/ui/route_surface.h"

#include <QMouseEvent>

BottomSheetRoute::BottomSheetRoute(Navigator *navigator, QWidget *content, BottomSheetOptions options)
    : ModalRoute(RouteKind::BottomSheet, navigator, content)
    , m_options(options)
{
    m_options.maxFraction = qBound(0.0, m_options.maxFraction, 1.0);
    if (m_options.initialFraction)
        m_fraction = qBound(0.0, *m_options.initialFraction, m_options.maxFraction);
    setDismissible(m_options.dismissible);
    if (m_options.draggable)
        surface()->installEventFilter(this);
}

void BottomSheetRoute::layoutContent()
{
    const RouteStyle &s = style();
    RouteSurface *sheet = surface();
    sheet->setShape(m_options.transparentBackground ? QColor(Qt::transparent) : s.sheetBackground,
                    s.sheetRadius, RouteSurface::Corners::Top);

    const int width = s.sheetMaxWidth > 0 ? qMin(this->width(), s.sheetMaxWidth) : this->width();
    const int maxHeight = qRound(m_options.maxFraction * height());
    int sheetHeight = 0;
    int top = 0;
    if (isFractional()) {
        sheetHeight = qRound(m_fraction * height());
        top = height() - sheetHeight;
    } else {
        const int wanted = sheet->hasHeightForWidth() ? sheet->heightForWidth(width)
                                                      : sheet->sizeHint().height();
        m_contentHeight = qBound(0, wanted, maxHeight);
        m_dragOffset = qBound(0, m_dragOffset, m_contentHeight);
        sheetHeight = m_contentHeight;
        top = height() - sheetHeight + m_dragOffset;
    }
    sheet->setGeometry((this->width() - width) / 2, top, width, sheetHeight);
    update();
}

bool BottomSheetRoute::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != surface())
        return false;
    // Presses that the content leaves alone reach the surface and drag the sheet.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_dragStartY = mouse->globalPosition().y();
        m_dragStartFraction = m_fraction;
        m_dragStartOffset = m_dragOffset;
        return true;
    }
    case QEvent::MouseMove:
        if (!m_dragStartY)
            return false;
        dragTo(static_cast<QMouseEvent *>(event)->globalPosition().y());
        return true;
    case QEvent::MouseButtonRelease:
        if (!m_dragStartY || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        dragTo(static_cast<QMouseEvent *>(event)->globalPosition().y());
        finishDrag();
        return true;
    default:
        return false;
    }
}

void BottomSheetRoute::dragTo(double globalY)
{
    const double moved = globalY - *m_dragStartY; // positive downwards
    if (isFractional()) {
        if (height() > 0)
            m_fraction = qBound(0.0, m_dragStartFraction - moved / height(), m_options.maxFraction);
    } else {
        m_dragOffset = qBound(0, m_dragStartOffset + qRound(moved), m_contentHeight);
    }
    layoutContent();
}

void BottomSheetRoute::finishDrag()
{
    m_dragStartY.reset();
    if (isFractional()) {
        const double threshold = qMin(m_options.minFraction, *m_options.initialFraction);
        if (m_fraction < threshold) {
            if (isDismissible()) {
                navigator()->dismiss(this);
                return;
            }
            m_fraction = threshold;
        }
    } else {
        if (m_dragOffset > m_contentHeight / 2 && isDismissible()) {
            navigator()->dismiss(this);
            return;
        }
        m_dragOffset = 0;
    }
    layoutContent();
}

#include "moc_bottom_sheet_route.cpp"
