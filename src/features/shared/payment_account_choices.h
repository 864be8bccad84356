#pragma once

#include "core/accounts/account_repository.h"
#include "core/common/request_generation.h"

#include <QList>
#include <QObject>

#include <optional>

class AuthController;

// The money accounts a payment can go into or come out of, as a payments screen loads them for
// its record dialog. A failed load keeps its error, so the dialog never reads it as "no accounts".
// Emits changed() after every change.
class PaymentAccountChoices : public QObject {
    Q_OBJECT
public:
    PaymentAccountChoices(AccountRepository repository, AuthController &auth, QObject *parent = nullptr);

    const QList<Account> &accounts() const { return m_accounts; }
    std::optional<QString> error() const { return m_error; }
    bool isLoading() const { return m_loading; }

    // Every account of the store. Never raises; only the latest of overlapping loads counts.
    QCoro::Task<> load();

Q_SIGNALS:
    void changed();

private:
    AccountRepository m_repository;
    AuthController &m_auth;
    RequestGeneration m_loads;
    QList<Account> m_accounts;
    std::optional<QString> m_error;
    bool m_loading = false;
};
