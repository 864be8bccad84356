#pragma once

#include <QWidget>

class AuthController;

// Hands the AuthController to every view below it.
class AuthScope : public QWidget {
    Q_OBJECT
public:
    AuthScope(AuthController &controller, QWidget *child, QWidget *parent = nullptr);

    AuthController &controller() const { return m_controller; }

    // The controller of the nearest AuthScope above widget. There must be one.
    static AuthController &of(const QWidget *widget);

private:
    AuthController &m_controller;
};
