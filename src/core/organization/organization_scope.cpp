#include "core/organization/organization_scope.h"

#include "core/organization/organization_controller.h"

#include <QVBoxLayout>

OrganizationScope::OrganizationScope(OrganizationController &controller, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child);
}

OrganizationController &OrganizationScope::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const auto *scope = qobject_cast<const OrganizationScope *>(w))
            return scope->controller();
    }
    qFatal("OrganizationScope::of called outside an OrganizationScope");
}

const PermissionMap &OrganizationScope::permissions(const QWidget *widget)
{
    return of(widget).permissions();
}
