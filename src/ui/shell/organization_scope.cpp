#include "ui/shell/organization_scope.h"

#include "core/organization/organization_controller.h"
#include "platform/ui/scope_lookup.h"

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
    return requireScope<OrganizationScope>(widget).controller();
}

const PermissionMap &OrganizationScope::permissions(const QWidget *widget)
{
    return of(widget).permissions();
}

#include "moc_organization_scope.cpp"
