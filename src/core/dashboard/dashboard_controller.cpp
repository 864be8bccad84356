#include "core/dashboard/dashboard_controller.h"

#include "core/auth/auth_controller.h"
#include "core/common/user_error_text.h"

#include <QPointer>

QString DashboardController::loadFailureText()
{
    return QStringLiteral("Failed to load the dashboard.");
}

DashboardController::DashboardController(DashboardRepository repository, AuthController &auth, QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_auth(auth)
{
}

QCoro::Task<> DashboardController::load()
{
    QPointer<DashboardController> guard(this);
    const RequestGeneration::Token generation = m_loads.next();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();

    std::optional<DashboardSummary> summary;
    std::exception_ptr failure;
    try {
        const auto request = [repository = m_repository](QString token) { return repository.getSummary(token); };
        summary = co_await m_auth.authorizedRequest(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard || !m_loads.isCurrent(generation))
        co_return;
    if (summary)
        m_summary = std::move(summary);
    else
        m_error = userErrorText(failure, loadFailureText());
    m_loading = false;
    Q_EMIT changed();
}

#include "moc_dashboard_controller.cpp"
