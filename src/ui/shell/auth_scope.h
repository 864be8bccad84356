#pragma once

#include <QWidget>

class AuthController;

// Hands the AuthController to every view below it.
class AuthScope : public QWidget {
    Q_OBJECT
public:
    AuthScope(AuthController &controller, QWidget *child, QWidget *parent = nullptr);

    AuthController &controller() const { return m_controller; }

    // The controller of the nearest AuthScope above widget, looking past a route to the view that
    // opened it. Without one it warns and throws MissingScopeError (see scope_lookup.h).
    static AuthController &of(const QWidget *widget);

private:
    AuthController &m_controller;
};
