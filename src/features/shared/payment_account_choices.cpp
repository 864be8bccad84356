#include "features/shared/payment_account_choices.h"

#include "core/auth/auth_controller.h"
#include "core/common/user_error_text.h"

#include <QPointer>

PaymentAccountChoices::PaymentAccountChoices(AccountRepository repository, AuthController &auth, QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_auth(auth)
{
}

QCoro::Task<> PaymentAccountChoices::load()
{
    QPointer<PaymentAccountChoices> guard(this);
    const RequestGeneration::Token generation = m_loads.next();
    const AccountRepository repository = m_repository;
    m_loading = true;
    Q_EMIT changed();
    try {
        const auto listAccounts = [repository](QString token) { return repository.list(token); };
        const QList<Account> accounts = co_await m_auth.authorizedRequest(listAccounts);
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_accounts = accounts;
        m_error.reset();
    } catch (...) {
        const QString message = userErrorText(std::current_exception());
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_error = message;
    }
    m_loading = false;
    m_settled = true;
    Q_EMIT changed();
}

QCoro::Task<bool> PaymentAccountChoices::settled()
{
    if (m_settled)
        co_return true;
    if (m_waiting)
        co_return false;
    QPointer<PaymentAccountChoices> guard(this);
    m_waiting = true;
    // The load in flight, if any, gives way to this one.
    co_await load();
    if (!guard)
        co_return false;
    m_waiting = false;
    co_return true;
}

#include "moc_payment_account_choices.cpp"
