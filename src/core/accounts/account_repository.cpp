/*
 * Maps each account operation to one call of a record helper, whose template argument names the
 * struct the reply is parsed into. The methods are not coroutines themselves: they build the path
 * and body at once and return the helper's task for the caller to await. Failures therefore travel
 * through that task unchanged.
 */
#include "core/accounts/account_repository.h"

#include "core/api/api_path.h"
#include "core/api/query_string.h"
#include "core/api/record_requests.h"
#include "core/api/type_error.h"

namespace {

QString withType(const QString &path, const std::optional<QString> &type)
{
    // Without a type no parameter is added, so the list is not narrowed; with "BANK" the path asks
    // for type=BANK.
    QueryString query;
    if (type)
        query.add(QStringLiteral("type"), *type);
    return query.appendTo(path);
}

} // namespace

AccountRepository::AccountRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QCoro::Task<QList<Account>> AccountRepository::list(QString bearerToken, std::optional<QString> type) const
{
    return getRecords<Account>(m_api, withType(ApiPath{"accounts"}, type), bearerToken);
}

QCoro::Task<AccountSummary> AccountRepository::getSummary(QString bearerToken) const
{
    return getRecord<AccountSummary>(m_api, ApiPath{"accounts", "summary"}, bearerToken);
}

QCoro::Task<AccountTransactionPage> AccountRepository::listAllTransactions(QString bearerToken,
                                                                           std::optional<QString> type) const
{
    // The reply is one object holding items and total, hence getRecord here, while the movements
    // of a single account are fetched with getRecords.
    return getRecord<AccountTransactionPage>(m_api, withType(ApiPath{"accounts", "transactions"}, type), bearerToken);
}

QCoro::Task<QList<AccountTransaction>> AccountRepository::listTransactions(QString bearerToken,
                                                                           QString accountId) const
{
    return getRecords<AccountTransaction>(m_api, ApiPath{"accounts", accountId, "transactions"}, bearerToken);
}

QCoro::Task<Account> AccountRepository::create(QString bearerToken, AccountInput input, QString idempotencyKey) const
{
    // The caller supplies the key, so a repeat of the same action can carry the same key and be
    // recognised as one creation.
    return createRecord<Account>(m_api, ApiPath{"accounts"}, input.toJson(), bearerToken, idempotencyKey);
}

QCoro::Task<Account> AccountRepository::update(QString bearerToken, QString accountId, AccountInput input,
                                               std::optional<qint64> version) const
{
    // ApiClient::patch writes a version as an If-Match header, and a 409 reply that carries the
    // current record surfaces as StaleRecordError.
    return patchRecord<Account>(m_api, ApiPath{"accounts", accountId}, input.toJson(), bearerToken, version);
}

QCoro::Task<> AccountRepository::remove(QString bearerToken, QString accountId) const
{
    return deleteAt(m_api, ApiPath{"accounts", accountId}, bearerToken);
}

QCoro::Task<AccountTransfer> AccountRepository::transfer(QString bearerToken, QString fromAccountId,
                                                         QString toAccountId, double amount, QString note,
                                                         QString idempotencyKey) const
{
    // Both ids travel in the body, unlike a manual entry, whose account is named in the path. The
    // amount goes out exactly as given.
    Json body = Json::object();
    body["fromAccountId"] = toJson(fromAccountId);
    body["toAccountId"] = toJson(toAccountId);
    body["amount"] = amount;
    if (!note.isEmpty())
        body["note"] = toJson(note);
    return createRecord<AccountTransfer>(m_api, ApiPath{"accounts", "transfer"}, std::move(body), bearerToken,
                                         idempotencyKey);
}

QCoro::Task<AccountTransaction> AccountRepository::createManualTransaction(QString bearerToken, QString accountId,
                                                                           ManualTransactionType type,
                                                                           double amount, QString note,
                                                                           QString idempotencyKey) const
{
    Json body = Json::object();
    // The amount is not negated for a withdrawal or an expense; the type word alone tells the
    // direction. An expense of 40 is sent as type "EXPENSE" with amount 40.
    body["type"] = toJson(wireWord(type));
    body["amount"] = amount;
    if (!note.isEmpty())
        body["note"] = toJson(note);
    return createRecord<AccountTransaction>(m_api, ApiPath{"accounts", accountId, "transactions"}, std::move(body),
                                            bearerToken, idempotencyKey);
}
