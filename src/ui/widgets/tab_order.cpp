#include "ui/widgets/tab_order.h"

#include <QList>
#include <QWidget>

namespace {

bool isTabStop(const QWidget *widget)
{
    return widget->focusPolicy() & Qt::TabFocus;
}

// The last Tab stop before from in the chain, outside block.
QWidget *stopBefore(QWidget *from, const QWidget *block)
{
    for (QWidget *w = from->previousInFocusChain(); w != from; w = w->previousInFocusChain()) {
        if (isTabStop(w) && w != block && !block->isAncestorOf(w))
            return w;
    }
    return nullptr;
}

void chainAfter(QWidget *previous, QWidget *block)
{
    QList<QWidget *> stops;
    if (isTabStop(block))
        stops.append(block);
    for (QWidget *w = block->nextInFocusChain(); w != block; w = w->nextInFocusChain()) {
        if (block->isAncestorOf(w) && isTabStop(w))
            stops.append(w);
    }
    if (!previous)
        return;
    for (QWidget *stop : std::as_const(stops)) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}

} // namespace

void placeBeforeInTabOrder(QWidget *block, QWidget *next)
{
    if (!block || !next)
        return;
    QWidget *nextStop = next;
    for (QWidget *w = next; w == next || next->isAncestorOf(w); w = w->nextInFocusChain()) {
        if (isTabStop(w)) {
            nextStop = w;
            break;
        }
    }
    chainAfter(stopBefore(nextStop, block), block);
}

void placeContentInTabOrder(QWidget *block)
{
    if (block)
        chainAfter(stopBefore(block, block), block);
}
