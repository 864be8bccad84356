#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Runs a task once, from the event loop, after the first paint of a widget or of anything inside
// it has been handled: an opaque child can spare its parent a paint of its own, so every paint of
// the application is watched until then. It goes with the widget, and the task with it.
class AfterFirstPaint : public QObject {
    Q_OBJECT
public:
    AfterFirstPaint(QWidget *scope, std::function<void()> task);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_scope;
    std::function<void()> m_task;
};
