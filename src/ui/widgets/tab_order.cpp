#include "ui/widgets/tab_order.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

bool isTabStop(const QWidget *widget)
{
    return widget->focusPolicy() & Qt::TabFocus;
}

bool isWithin(const QWidget *widget, const QWidget *block)
{
    return widget == block || block->isAncestorOf(widget);
}

// What moves in the chain for a control: the field around it when the field hands its focus to it
// and takes the focus itself (Qt moves such a field with its parts), or the control alone.
QWidget *unitOf(QWidget *control)
{
    QWidget *unit = control;
    for (QWidget *above = control->parentWidget(); above && !above->isWindow(); above = above->parentWidget()) {
        QWidget *proxy = above->focusProxy();
        while (proxy && proxy->focusProxy())
            proxy = proxy->focusProxy();
        if (proxy != control || !isTabStop(above))
            break;
        unit = above;
    }
    return unit;
}

// The block's Tab stops in the window's order. A widget's parts can stand before it in the chain
// (a card made around content built first), so the walk starts at the window, not at the block.
QList<QWidget *> stopsOf(QWidget *block)
{
    QWidget *window = block->window();
    QList<QWidget *> stops;
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (isWithin(w, block) && isTabStop(w))
            stops.append(w);
    }
    return stops;
}

// The last Tab stop before from in the chain, outside block.
QWidget *stopBefore(QWidget *from, const QWidget *block)
{
    for (QWidget *w = from->previousInFocusChain(); w != from; w = w->previousInFocusChain()) {
        if (isTabStop(w) && !isWithin(w, block))
            return w;
    }
    return nullptr;
}

void chainAfter(QWidget *previous, QWidget *block)
{
    if (previous)
        placeAfterInTabOrder(previous, stopsOf(block));
}

// Watches a block for children added and puts its content back in place once they are built.
class ContentPlacer : public QObject {
public:
    explicit ContentPlacer(QWidget *block)
        : QObject(block)
        , m_block(block)
    {
        block->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_block && event->type() == QEvent::ChildAdded && !m_pending) {
            m_pending = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_pending = false;
                    placeContentInTabOrder(m_block);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_block;
    bool m_pending = false;
};

} // namespace

QWidget *placeAfterInTabOrder(QWidget *previous, const QList<QWidget *> &controls)
{
    for (QWidget *control : controls) {
        QWidget *unit = unitOf(control);
        // A field's line edit comes with the field moved just before.
        if (unit == previous || !previous)
            continue;
        QWidget::setTabOrder(previous, unit);
        previous = unit;
    }
    return previous;
}

void placeBeforeInTabOrder(QWidget *block, QWidget *next)
{
    if (!block || !next)
        return;
    const QList<QWidget *> nextStops = stopsOf(next);
    QWidget *nextStop = nextStops.isEmpty() ? next : unitOf(nextStops.first());
    chainAfter(stopBefore(nextStop, block), block);
}

void placeContentInTabOrder(QWidget *block)
{
    if (block)
        chainAfter(stopBefore(block, block), block);
}

void keepContentInTabOrder(QWidget *block)
{
    new ContentPlacer(block);
}
