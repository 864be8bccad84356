#pragma once

#include <QVariant>

#include <qcorotask.h>

#include <coroutine>
#include <memory>
#include <optional>

// The one-shot outcome of a route: the value it was closed with, or none when it was dismissed.
// The route and the coroutine awaiting it share it, so either may go away first.
class RouteCompletion {
public:
    // Records the outcome; only the first call counts. The waiting coroutine resumes from the
    // event loop, never inside the call that closed the route.
    void complete(std::optional<QVariant> value);
    bool isCompleted() const { return m_completed; }

    // Completes with the outcome once there is one.
    static QCoro::Task<std::optional<QVariant>> result(std::shared_ptr<RouteCompletion> completion);

private:
    class Awaiter;

    std::optional<QVariant> m_value;
    bool m_completed = false;
    std::coroutine_handle<> m_waiter;
};
