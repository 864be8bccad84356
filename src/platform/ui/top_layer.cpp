#include "platform/ui/top_layer.h"

#include <QChildEvent>
#include <QEvent>
#include <QKeyEvent>

TopLayer::TopLayer(QWidget *parent)
    : QWidget(parent)
{
    hide();
}

void TopLayer::addWidget(QWidget *widget)
{
    widget->hide();
    widget->setParent(this);
    widget->setGeometry(rect());
    widget->installEventFilter(this);
}

void TopLayer::holdBack(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return;
    default:
        Q_EMIT keyHeldBack();
    }
}

bool TopLayer::eventFilter(QObject *watched, QEvent *event)
{
    // Sent whenever a child is shown or hidden, whether or not the layer is visible yet.
    if (watched->parent() == this
        && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        updateActive();
    return false;
}

void TopLayer::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    if (event->removed())
        updateActive();
}

void TopLayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (QObject *child : children()) {
        if (auto *widget = qobject_cast<QWidget *>(child))
            widget->setGeometry(rect());
    }
}

void TopLayer::updateActive()
{
    bool wanted = false;
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isHidden())
            wanted = true;
    }
    if (wanted == isActive())
        return;
    setVisible(wanted);
    raise();
}

#include "moc_top_layer.cpp"
