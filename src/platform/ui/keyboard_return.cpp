#include "platform/ui/keyboard_return.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <utility>

namespace {

// How long a window brought forward may take to become active before what follows goes ahead.
constexpr int keyboardReturnWaitMs = 1000;

} // namespace

KeyboardReturn::KeyboardReturn()
    : m_chain(RouteLayer::chainUpToRoute(QApplication::focusWidget()))
{
}

void KeyboardReturn::takeBack(std::function<void()> then) const
{
    QWidget *control = RouteLayer::focusReturn(m_chain);
    QWidget *window = control ? control->window() : nullptr;
    QWindow *handle = window ? window->windowHandle() : nullptr;
    if (!control || !handle || window->isActiveWindow()) {
        if (control && QApplication::focusWidget() != control)
            control->setFocus(Qt::OtherFocusReason);
        if (then)
            then();
        return;
    }
    // In a window not active yet, the control takes the focus as the window does.
    control->setFocus(Qt::ActiveWindowFocusReason);
    window->raise();
    window->activateWindow();
    if (!then)
        return;
    struct Waiting {
        std::function<void()> then;
        QMetaObject::Connection activated;
    };
    auto waiting = std::make_shared<Waiting>(Waiting{std::move(then), {}});
    const auto once = [waiting] {
        QObject::disconnect(waiting->activated);
        if (waiting->then)
            std::exchange(waiting->then, {})();
    };
    waiting->activated = QObject::connect(handle, &QWindow::activeChanged, handle, [handle, once] {
        if (handle->isActive())
            once();
    });
    QTimer::singleShot(keyboardReturnWaitMs, handle, once);
}
