#pragma once

#include "core/accounts/account_repository.h"
#include "core/common/request_generation.h"

#include <QList>
#include <QObject>

#include <optional>

class AuthController;

// The money accounts a payment can go into or come out of, as a screen loads them for its record
// or refund dialog. A failed load keeps its error, so the dialog never reads it as "no accounts".
// Emits changed() after every change.
class PaymentAccountChoices : public QObject {
    Q_OBJECT
public:
    PaymentAccountChoices(AccountRepository repository, AuthController &auth, QObject *parent = nullptr);

    const QList<Account> &accounts() const { return m_accounts; }
    std::optional<QString> error() const { return m_error; }
    bool isLoading() const { return m_loading; }
    // A load failed and no account is at hand: a chooser says so rather than looking empty.
    bool failed() const { return m_accounts.isEmpty() && m_error.has_value(); }

    // Every account of the store. Never raises; only the latest of overlapping loads counts.
    QCoro::Task<> load();
    // For an action pressed before the accounts arrived, whose dialog would otherwise offer no
    // account: true once a load has answered (at once when one has, else after a new one);
    // false for a press while an earlier one still waits. Never raises.
    QCoro::Task<bool> settled();

Q_SIGNALS:
    void changed();

private:
    AccountRepository m_repository;
    AuthController &m_auth;
    RequestGeneration m_loads;
    QList<Account> m_accounts;
    std::optional<QString> m_error;
    bool m_loading = false;
    bool m_settled = false;
    bool m_waiting = false;
};
