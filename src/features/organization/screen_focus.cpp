#include "features/organization/screen_focus.h"

#include "platform/ui/route_layer.h"

#include <QPointer>
#include <QWidget>

void takeFocusOnceShown(QWidget *screen)
{
    // After the turn that shows it, when the gate has settled which page is current.
    QMetaObject::invokeMethod(
        screen,
        [guard = QPointer<QWidget>(screen)] {
            if (!guard || !guard->isVisible())
                return;
            const QWidget *focus = guard->window()->focusWidget();
            if (focus && focus->isVisible())
                return;
            if (QWidget *first = RouteLayer::firstControlIn(guard))
                first->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}
