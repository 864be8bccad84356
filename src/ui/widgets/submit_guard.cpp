#include "ui/widgets/submit_guard.h"

#include "ui/widgets/busy_button.h"
#include "platform/ui/route_layer.h"

#include <exception>

SubmitGuard::SubmitGuard(QWidget *form, QList<BusyButton *> buttons)
    : QObject(form)
    , m_form(form)
{
    for (BusyButton *button : buttons)
        m_buttons.append(button);
}

void SubmitGuard::addButton(BusyButton *button)
{
    m_buttons.append(button);
}

QCoro::Task<bool> SubmitGuard::run(Action action)
{
    if (m_running)
        co_return false;
    QPointer<SubmitGuard> guard(this);
    // Set before the action is called, so that a re-entry from inside it is refused as well.
    m_running = true;
    begin();
    std::exception_ptr error;
    try {
        co_await action();
    } catch (...) {
        error = std::current_exception();
    }
    if (guard) {
        m_running = false;
        end();
    }
    if (error)
        std::rethrow_exception(error);
    co_return true;
}

void SubmitGuard::begin()
{
    m_buttonsWereBusy.clear();
    for (const QPointer<BusyButton> &button : std::as_const(m_buttons)) {
        m_buttonsWereBusy.append(button && button->isBusy());
        if (button)
            button->setBusy(true);
    }
    // Looked up per run: the form may be put into a route after the guard was made.
    m_route = RouteLayer::containing(m_form);
    if (m_route) {
        m_routeWasDismissible = m_route->isDismissible();
        m_route->setDismissible(false);
    }
}

void SubmitGuard::end()
{
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i])
            m_buttons[i]->setBusy(m_buttonsWereBusy.value(i));
    }
    if (m_route)
        m_route->setDismissible(m_routeWasDismissible);
}

#include "moc_submit_guard.cpp"
