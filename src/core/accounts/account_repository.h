#pragma once

#include "core/accounts/account_models.h"
#include "core/api/api_client.h"

#include <QList>

#include <optional>

// The "/accounts" family: accounts, the balance summary, movements, manual entries and transfers.
// Every call takes the bearer token first. Ids go into paths as raw segments, encoded on the way;
// type words are "BANK", "CASH" or "CHEQUE". Non-2xx replies raise ApiException, a reply of the
// wrong shape TypeError; nothing is caught or retried here.
class AccountRepository {
public:
    explicit AccountRepository(ApiClient api);

    // Without a type every account of the store, as the account choosers of the system offer them.
    QCoro::Task<QList<Account>> list(QString bearerToken, std::optional<QString> type = std::nullopt) const;
    QCoro::Task<AccountSummary> getSummary(QString bearerToken) const;
    QCoro::Task<AccountTransactionPage> listAllTransactions(QString bearerToken,
                                                            std::optional<QString> type = std::nullopt) const;
    QCoro::Task<QList<AccountTransaction>> listTransactions(QString bearerToken, QString accountId) const;
    // Each create and entry goes with its action's idempotency key.
    QCoro::Task<Account> create(QString bearerToken, AccountInput input, QString idempotencyKey) const;
    QCoro::Task<Account> update(QString bearerToken, QString accountId, AccountInput input,
                                std::optional<qint64> version) const;
    QCoro::Task<> remove(QString bearerToken, QString accountId) const;
    // The note is sent only when not empty.
    QCoro::Task<AccountTransfer> transfer(QString bearerToken, QString fromAccountId, QString toAccountId,
                                          double amount, QString note, QString idempotencyKey) const;
    // The note is sent only when not empty; the account id travels in the path alone.
    QCoro::Task<AccountTransaction> createManualTransaction(QString bearerToken, QString accountId,
                                                            ManualTransactionType type, double amount,
                                                            QString note, QString idempotencyKey) const;

private:
    ApiClient m_api;
};
