/*
 * Wraps one child widget without margins and lets anything below it find the controller by walking
 * up its parents.
 */
#include "core/auth/auth_scope.h"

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
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const auto *scope = qobject_cast<const AuthScope *>(w))
            return scope->controller();
    }
    // qFatal ends the program, so no return is needed here.
    qFatal("AuthScope::of called outside an AuthScope");
}

#include "moc_auth_scope.cpp"
