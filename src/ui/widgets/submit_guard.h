#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <qcorotask.h>

#include <functional>

class BusyButton;
class RouteLayer;
class QWidget;

// One submit at a time for a form or dialog, whatever starts it: a click, a double click, Enter in
// a field or a shortcut. While a submit runs, the buttons show busy and the route holding the form
// cannot be dismissed (scrim, Escape, drag); both go back to how they were when it ends, also when
// it throws. The guard is a child of the form and dies with it.
class SubmitGuard : public QObject {
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<>()>;

    explicit SubmitGuard(QWidget *form, QList<BusyButton *> buttons = {});

    bool isRunning() const { return m_running; }
    // A button of a part built after the guard; it shows busy from the next submit on.
    void addButton(BusyButton *button);

    // Runs action unless a submit is running already; then action is not called and the task
    // completes at once with false. Otherwise it completes with true once action has finished, or
    // rethrows what action threw (so a fire-and-forget caller passes an action that cannot throw).
    QCoro::Task<bool> run(Action action);

private:
    void begin();
    void end();

    QWidget *m_form;
    QList<QPointer<BusyButton>> m_buttons;
    QList<bool> m_buttonsWereBusy;
    QPointer<RouteLayer> m_route;
    bool m_routeWasDismissible = false;
    bool m_running = false;
};
