#pragma once

#include <QObject>

// Keys and the mouse wheel as the desktop the product runs on has them, for every widget of the
// application: Enter (and keypad Enter) presses the focused button, as Space does, also in a
// window the platform has not activated; a combo box or spin box takes the wheel only while it
// has the focus, so scrolling a form past one scrolls the form and never changes its value; a
// control that takes the focus other than by the mouse is scrolled into view in every scroll
// area around it, and a scroll area is no Tab stop of its own. Fields that act on Enter themselves
// keep doing so: only a focused button is pressed.
//
// Installed on the application before the navigator's filter, so that filter, which runs first,
// has already dropped keys aimed beneath a modal route.
class DesktopInputFilter : public QObject {
    Q_OBJECT
public:
    explicit DesktopInputFilter(QObject *parent = nullptr);
    ~DesktopInputFilter() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
