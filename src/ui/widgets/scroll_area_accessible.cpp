#include "ui/widgets/scroll_area_accessible.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace {

QAccessibleInterface *scrollAreaFactory(const QString &className, QObject *object)
{
    // The classes Qt itself serves with its scroll area interface; item views, text edits and
    // the like keep theirs, as they are met first on the way up.
    if (className == QLatin1String("QScrollArea") || className == QLatin1String("QAbstractScrollArea"))
        return new ScrollAreaAccessible(static_cast<QAbstractScrollArea *>(object));
    return nullptr;
}

} // namespace

ScrollAreaAccessible::ScrollAreaAccessible(QAbstractScrollArea *area)
    : QAccessibleWidget(area, QAccessible::Client)
{
}

void ScrollAreaAccessible::install()
{
    static const bool installed = (QAccessible::installFactory(scrollAreaFactory), true);
    Q_UNUSED(installed);
}

QWidgetList ScrollAreaAccessible::parts() const
{
    const auto *area = static_cast<const QAbstractScrollArea *>(widget());
    QWidgetList parts;
    if (QWidget *viewport = area->viewport())
        parts.append(viewport);
    for (const QScrollBar *bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        if (bar && bar->isVisible())
            parts.append(bar->parentWidget());
    }
    if (QWidget *corner = area->cornerWidget(); corner && corner->isVisible())
        parts.append(corner);
    return parts;
}

int ScrollAreaAccessible::childCount() const
{
    return int(parts().size());
}

QAccessibleInterface *ScrollAreaAccessible::child(int index) const
{
    const QWidgetList shown = parts();
    return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index)) : nullptr;
}

int ScrollAreaAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    QWidget *part = child ? qobject_cast<QWidget *>(child->object()) : nullptr;
    return part ? int(parts().indexOf(part)) : -1;
}
