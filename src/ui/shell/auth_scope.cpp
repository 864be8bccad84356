#include "ui/shell/auth_scope.h"

#include "platform/ui/scope_lookup.h"

#include <QVBoxLayout>

AuthScope::AuthScope(AuthController &controller, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child);
}

AuthController &AuthScope::of(const QWidget *widget)
{
    return requireScope<AuthScope>(widget).controller();
}

#include "moc_auth_scope.cpp"
