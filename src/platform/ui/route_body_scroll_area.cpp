#include "platform/ui/route_body_scroll_area.h"

#include <QEvent>
#include <QScrollBar>

namespace {
// What the body keeps on screen at the least: about two lines of text.
constexpr int minimumBodyHeight = 48;
} // namespace

RouteBodyScrollArea::RouteBodyScrollArea(QWidget *body, QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("routeBodyScroll"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    setWidget(body);
    // The card's background shows through (setWidget turns the body's fill on).
    viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
}

QSize RouteBodyScrollArea::sizeHint() const
{
    // QScrollArea caps its hint at a few dozen lines; the route caps the card instead.
    const QSize body =
        widget()->sizeHint().expandedTo(widget()->minimumSizeHint()).expandedTo(widget()->minimumSize());
    return {body.width() + verticalScrollBar()->sizeHint().width(), body.height()};
}

QSize RouteBodyScrollArea::minimumSizeHint() const
{
    const QSize body = widget()->minimumSizeHint().expandedTo(widget()->minimumSize());
    return {body.width() + verticalScrollBar()->sizeHint().width(), qMin(body.height(), minimumBodyHeight)};
}

bool RouteBodyScrollArea::hasHeightForWidth() const
{
    return widget()->hasHeightForWidth();
}

int RouteBodyScrollArea::heightForWidth(int width) const
{
    return widget()->heightForWidth(qMax(0, width - verticalScrollBar()->sizeHint().width()));
}

bool RouteBodyScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    // The content grew or shrank (a message wrapped, a section opened): the card is sized from
    // this area's hint, so it must hear of it where there is room to grow.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

#include "moc_route_body_scroll_area.cpp"
