/*
 * Turns account operations into HTTP calls and the JSON replies into typed values. The public
 * methods are plain functions: they build the path and any body, then hand these with a copy of
 * the ApiClient to a coroutine in the unnamed namespace and return its task. That coroutine waits
 * for the reply and, where a typed result is wanted, parses it. Nothing is caught here, so a
 * failed request or an unexpected reply surfaces where the task is awaited.
 */
#include "core/account/account_repository.h"

#include "core/api/api_path.h"
#include "core/api/query_string.h"
#include "core/api/type_error.h"

namespace {

// Parses all items or none: an exception from one fromJson() leaves the function and the items
// already read are lost. An empty array gives an empty list, while null or an object throws, so a
// malformed reply is not mistaken for an empty one.
template <typename T>
QList<T> listOf(const Json &array)
{
    if (!array.is_array())
        throw TypeError(QStringLiteral("Expected a JSON array"));
    QList<T> items;
    items.reserve(static_cast<qsizetype>(array.size()));
    for (const Json &item : array)
        items.append(T::fromJson(item));
    return items;
}

QString withType(const QString &path, const std::optional<QString> &type)
{
    QueryString query;
    // An absent type adds nothing, whereas a present but empty one is still added as a parameter.
    if (type)
        query.add(QStringLiteral("type"), *type);
    return query.appendTo(path);
}

// Coroutines get copies of everything, so the repository may go away while a request runs.

QCoro::Task<QList<Account>> getAccounts(ApiClient api, QString path, QString token)
{
    // The path and token belong to this coroutine's frame, so they stay valid until the reply has
    // come.
    const Json reply = co_await api.getList(path, token);
    co_return listOf<Account>(reply);
}

QCoro::Task<AccountSummary> getSummaryAt(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.get(path, token);
    co_return AccountSummary::fromJson(reply);
}

QCoro::Task<AccountTransactionPage> getPage(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.get(path, token);
    co_return AccountTransactionPage::fromJson(reply);
}

QCoro::Task<QList<AccountTransaction>> getTransactions(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.getList(path, token);
    co_return listOf<AccountTransaction>(reply);
}

QCoro::Task<Account> postAccount(ApiClient api, QString path, Json body, QString token)
{
    const Json reply = co_await api.post(path, std::move(body), token);
    co_return Account::fromJson(reply);
}

QCoro::Task<Account> patchAccount(ApiClient api, QString path, Json body, QString token)
{
    const Json reply = co_await api.patch(path, std::move(body), token);
    co_return Account::fromJson(reply);
}

QCoro::Task<> deleteAt(ApiClient api, QString path, QString token)
{
    co_await api.deleteRequest(path, token);
}

// Gives the reply as raw JSON, so the caller decides whether to read it.
QCoro::Task<Json> postObject(ApiClient api, QString path, Json body, QString token)
{
    co_return co_await api.post(path, std::move(body), token);
}

QCoro::Task<AccountTransaction> postTransaction(ApiClient api, QString path, Json body, QString token)
{
    const Json reply = co_await api.post(path, std::move(body), token);
    co_return AccountTransaction::fromJson(reply);
}

} // namespace

AccountRepository::AccountRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QCoro::Task<QList<Account>> AccountRepository::list(QString bearerToken, std::optional<QString> type) const
{
    return getAccounts(m_api, withType(ApiPath{"accounts"}, type), bearerToken);
}

QCoro::Task<AccountSummary> AccountRepository::getSummary(QString bearerToken) const
{
    return getSummaryAt(m_api, ApiPath{"accounts", "summary"}, bearerToken);
}

// Covers the movements of all accounts and reads them from a page object, while listTransactions()
// below reads a bare array for one account.
QCoro::Task<AccountTransactionPage> AccountRepository::listAllTransactions(QString bearerToken,
                                                                           std::optional<QString> type) const
{
    return getPage(m_api, withType(ApiPath{"accounts", "transactions"}, type), bearerToken);
}

QCoro::Task<QList<AccountTransaction>> AccountRepository::listTransactions(QString bearerToken,
                                                                           QString accountId) const
{
    return getTransactions(m_api, ApiPath{"accounts", accountId, "transactions"}, bearerToken);
}

QCoro::Task<Account> AccountRepository::create(QString bearerToken, AccountInput input) const
{
    // The body is built during this call, before the coroutine starts, so the request does not
    // depend on input afterwards.
    return postAccount(m_api, ApiPath{"accounts"}, input.toJson(), bearerToken);
}

QCoro::Task<Account> AccountRepository::update(QString bearerToken, QString accountId, AccountInput input) const
{
    return patchAccount(m_api, ApiPath{"accounts", accountId}, input.toJson(), bearerToken);
}

QCoro::Task<> AccountRepository::remove(QString bearerToken, QString accountId) const
{
    return deleteAt(m_api, ApiPath{"accounts", accountId}, bearerToken);
}

QCoro::Task<Json> AccountRepository::transfer(QString bearerToken, QString fromAccountId, QString toAccountId,
                                              double amount, QString note) const
{
    Json body = Json::object();
    body["fromAccountId"] = toJson(fromAccountId);
    body["toAccountId"] = toJson(toAccountId);
    body["amount"] = amount;
    // An empty note is left out instead of being sent as an empty string. A transfer of 50.0
    // without a note therefore has three members: fromAccountId, toAccountId and amount.
    if (!note.isEmpty())
        body["note"] = toJson(note);
    return postObject(m_api, ApiPath{"accounts", "transfer"}, std::move(body), bearerToken);
}

QCoro::Task<AccountTransaction> AccountRepository::createManualTransaction(QString bearerToken, QString accountId,
                                                                           ManualTransactionType type,
                                                                           double amount, QString note) const
{
    // The account is named in the path, so the body carries just the type's wire word, the amount
    // and, if there is one, the note.
    Json body = Json::object();
    body["type"] = toJson(wireWord(type));
    body["amount"] = amount;
    if (!note.isEmpty())
        body["note"] = toJson(note);
    return postTransaction(m_api, ApiPath{"accounts", accountId, "transactions"}, std::move(body), bearerToken);
}
