#include "core/invoices/invoices_controller.h"

#include "core/auth/auth_controller.h"
#include "core/common/user_error_text.h"

#include <QPointer>

InvoicesController::InvoicesController(InvoicesRepository repository, AuthController &auth, Clock &clock,
                                       QObject *parent)
    : ReportPeriodControllerMixin(clock, parent)
    , m_repository(std::move(repository))
    , m_auth(auth)
{
}

void InvoicesController::setTypeFilter(const std::optional<QString> &type)
{
    m_typeFilter = type;
    Q_EMIT changed();
    (void)load();
}

void InvoicesController::setSearchQuery(const QString &text)
{
    m_searchQuery = text;
    Q_EMIT changed();
    (void)load();
}

QCoro::Task<> InvoicesController::load()
{
    QPointer<InvoicesController> guard(this);
    const RequestGeneration::Token token = m_loads.next();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();

    const InvoicesRepository repository = m_repository;
    const ReportDayRange days = range();
    const QStringList types = m_typeFilter ? QStringList{*m_typeFilter} : QStringList();
    const QString trimmed = m_searchQuery.trimmed();
    const std::optional<QString> search = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    std::optional<InvoicesReport> report;
    std::exception_ptr failure;
    try {
        const auto list = [repository, days, types, search](QString accessToken) {
            return repository.list(std::move(accessToken), days, types, search);
        };
        report = co_await m_auth.authorizedRequest(list);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard || !m_loads.isCurrent(token))
        co_return;
    if (report)
        m_report = std::move(report);
    else
        m_error = userErrorText(failure, loadFailureText);
    m_loading = false;
    Q_EMIT changed();
}

#include "moc_invoices_controller.cpp"
