#pragma once

#include "core/accounts/account_repository.h"
#include "core/common/request_generation.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AuthController;

// The state behind the money-account screens: the accounts of one type or of all, their movements
// and, for all types, the balance summary, with a loading flag and an error text. Emits changed()
// after every change.
class AccountController : public QObject {
    Q_OBJECT
public:
    // accountType "BANK", "CASH" or "CHEQUE" restricts accounts and movements to that type; none
    // means all types and adds the summary. Starts nothing: the screen calls load().
    AccountController(AccountRepository repository, AuthController &auth,
                      std::optional<QString> accountType = std::nullopt, QObject *parent = nullptr);

    std::optional<QString> accountType() const { return m_accountType; }
    bool isLoading() const { return m_loading; }
    std::optional<QString> error() const { return m_error; }
    // The latest change was an edit refused because the account changed since it was read: the
    // account as it now stands.
    const std::optional<Json> &staleEditCurrent() const { return m_staleEditCurrent; }
    const QList<Account> &accounts() const { return m_accounts; }
    std::optional<AccountSummary> summary() const { return m_summary; }
    const QList<AccountTransaction> &transactions() const { return m_transactions; }

    // Requests the lists (and the summary) together and waits for all of them. Replaces the state
    // only when all arrived; otherwise error() is the failure that came first and the previous
    // lists stay. A newer load makes an older one's results count for nothing. Never raises.
    QCoro::Task<> load();

    // True on success, after the reload (even a failed one, whose error then stands in error());
    // false with error() set. The replies are not used. Never raise. What makes a record goes with
    // its action's idempotency key; an edit with the version the account was read at.
    QCoro::Task<bool> createAccount(AccountInput input, QString idempotencyKey);
    QCoro::Task<bool> updateAccount(QString accountId, AccountInput input, std::optional<qint64> version);
    QCoro::Task<bool> deleteAccount(QString accountId);
    QCoro::Task<bool> transfer(QString fromAccountId, QString toAccountId, double amount, QString note,
                               QString idempotencyKey);
    QCoro::Task<bool> createManualTransaction(QString accountId, ManualTransactionType type, double amount,
                                              QString note, QString idempotencyKey);

Q_SIGNALS:
    void changed();

private:
    using Request = std::function<QCoro::Task<>(QString token)>;
    QCoro::Task<bool> mutate(Request request);

    AccountRepository m_repository;
    AuthController &m_auth;
    std::optional<QString> m_accountType;

    RequestGeneration m_loads;
    bool m_loading = false;
    std::optional<QString> m_error;
    std::optional<Json> m_staleEditCurrent;
    QList<Account> m_accounts;
    std::optional<AccountSummary> m_summary;
    QList<AccountTransaction> m_transactions;
};
