#include "platform/ui/announce_anew.h"

#include <QAccessible>
#include <QWidget>

void announceAnew(QWidget *widget)
{
    widget->hide();
    forgetAccessibleObject(widget);
    widget->show();
}

void forgetAccessibleObject(QWidget *widget)
{
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
}
