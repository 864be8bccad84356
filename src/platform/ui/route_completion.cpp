#include "platform/ui/route_completion.h"

#include <QCoreApplication>
#include <QMetaObject>

class RouteCompletion::Awaiter {
public:
    explicit Awaiter(RouteCompletion &completion)
        : m_completion(completion)
    {
    }

    bool await_ready() const noexcept { return m_completion.m_completed; }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { m_completion.m_waiter = waiter; }
    std::optional<QVariant> await_resume() { return m_completion.m_value; }

private:
    RouteCompletion &m_completion;
};

void RouteCompletion::complete(std::optional<QVariant> value)
{
    if (m_completed)
        return;
    m_completed = true;
    m_value = std::move(value);
    const std::coroutine_handle<> waiter = std::exchange(m_waiter, {});
    if (!waiter)
        return;
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    else
        waiter.resume();
}

QCoro::Task<std::optional<QVariant>> RouteCompletion::result(std::shared_ptr<RouteCompletion> completion)
{
    co_return co_await Awaiter(*completion);
}
