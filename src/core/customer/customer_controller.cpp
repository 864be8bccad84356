#include "core/customer/customer_controller.h"

#include "core/auth/auth_controller.h"
#include "core/auth/request_failure.h"
#include "core/common/user_error_text.h"

#include <QPointer>

namespace {

// The changes' replies are not used: the list is reloaded instead.

QCoro::Task<> createIgnoringReply(CustomerRepository repository, QString token, CustomerInput input)
{
    co_await repository.create(token, std::move(input));
}

QCoro::Task<> updateIgnoringReply(CustomerRepository repository, QString token, QString customerId,
                                  CustomerInput input)
{
    co_await repository.update(token, std::move(customerId), std::move(input));
}

} // namespace

CustomerController::CustomerController(CustomerRepository repository, AuthController &auth, QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_auth(auth)
{
}

QCoro::Task<> CustomerController::load()
{
    QPointer<CustomerController> guard(this);
    const RequestGeneration::Token generation = m_loads.next();
    const CustomerRepository repository = m_repository;
    const QString query = m_query;
    AuthController &auth = m_auth;

    m_loading = true;
    m_error.reset();
    Q_EMIT changed();

    try {
        const auto listCustomers = [repository, query](QString token) { return repository.list(token, query); };
        const CustomerPage page = co_await auth.authorizedRequest(listCustomers);
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_customers = page.items;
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

QCoro::Task<> CustomerController::search(QString text)
{
    m_query = std::move(text);
    return load();
}

QCoro::Task<bool> CustomerController::createCustomer(CustomerInput input)
{
    const CustomerRepository repository = m_repository;
    return mutate([repository, input](QString token) { return createIgnoringReply(repository, token, input); });
}

QCoro::Task<bool> CustomerController::updateCustomer(QString customerId, CustomerInput input)
{
    const CustomerRepository repository = m_repository;
    return mutate([repository, customerId, input](QString token) {
        return updateIgnoringReply(repository, token, customerId, input);
    });
}

QCoro::Task<bool> CustomerController::deleteCustomer(QString customerId)
{
    const CustomerRepository repository = m_repository;
    return mutate([repository, customerId](QString token) { return repository.remove(token, customerId); });
}

QCoro::Task<bool> CustomerController::mutate(Request request)
{
    QPointer<CustomerController> guard(this);
    m_error.reset();
    const std::optional<QString> failure = co_await failureOfAuthorizedRequest(m_auth, std::move(request));
    if (!guard)
        co_return false;
    if (failure) {
        m_error = failure;
        Q_EMIT changed();
        co_return false;
    }
    co_await load();
    co_return true;
}

#include "moc_customer_controller.cpp"
