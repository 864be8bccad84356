#include "core/quotations/quotations_list_controller.h"

#include "core/auth/auth_controller.h"
#include "core/auth/request_failure.h"
#include "core/common/user_error_text.h"

#include <QPointer>

QuotationsListController::QuotationsListController(QuotationRepository repository, AuthController &auth,
                                                   QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_auth(auth)
{
}

QCoro::Task<> QuotationsListController::load()
{
    QPointer<QuotationsListController> guard(this);
    const RequestGeneration::Token generation = m_loads.next();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();

    try {
        const QuotationRepository repository = m_repository;
        const auto listDocuments = [repository](QString token) { return repository.list(token); };
        const BillPage page = co_await m_auth.authorizedRequest(listDocuments);
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_items = page.items;
        m_total = page.total;
    } catch (...) {
        const QString message = userErrorText(std::current_exception());
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_error = message;
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<std::optional<Bill>> QuotationsListController::convert(QString id, ConvertQuotationInput input)
{
    QPointer<QuotationsListController> guard(this);
    m_error.reset();
    std::optional<Bill> bill;
    std::optional<QString> failure;
    try {
        const QuotationRepository repository = m_repository;
        const auto convertDocument = [repository, id, input](QString token) {
            return repository.convert(token, id, input);
        };
        bill = co_await m_auth.authorizedRequest(convertDocument);
    } catch (...) {
        failure = userErrorText(std::current_exception());
    }
    if (!guard)
        co_return bill;
    if (failure) {
        m_error = failure;
        Q_EMIT changed();
        co_return std::nullopt;
    }
    co_await load();
    co_return bill;
}

QCoro::Task<bool> QuotationsListController::remove(QString id)
{
    const QuotationRepository repository = m_repository;
    return changeThenReload<QuotationsListController>(
        this, &QuotationsListController::m_error, m_auth,
        [repository, id](QString token) { return repository.remove(token, id); });
}

#include "moc_quotations_list_controller.cpp"
