#include "platform/ui/scope_lookup.h"

#include "platform/logging/log_categories.h"
#include "platform/ui/route_layer.h"

const QWidget *scopeParent(const QWidget *widget)
{
    if (const auto *route = qobject_cast<const RouteLayer *>(widget)) {
        if (const QWidget *opener = route->opener())
            return opener;
    }
    return widget->parentWidget();
}

MissingScopeError missingScope(const char *scopeName, const QWidget *widget)
{
    const QString where = widget ? QString::fromLatin1(widget->metaObject()->className()) : QStringLiteral("no widget");
    const QString message = QStringLiteral("No %1 encloses %2: open its route with the opening view as context, "
                                           "or wrap the content in a scope.")
                                .arg(QString::fromLatin1(scopeName), where);
    qCWarning(logPlatform).noquote() << message;
    return MissingScopeError(message);
}
