#include "core/customer/customer_repository.h"

#include "core/api/api_path.h"
#include "core/api/query_string.h"

namespace {

// Coroutines get copies of everything, so the repository may go away while a request runs.

QCoro::Task<CustomerPage> getPage(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.get(path, token);
    co_return CustomerPage::fromJson(reply);
}

QCoro::Task<Customer> getCustomer(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.get(path, token);
    co_return Customer::fromJson(reply);
}

QCoro::Task<Customer> postCustomer(ApiClient api, QString path, Json body, QString token)
{
    const Json reply = co_await api.post(path, std::move(body), token);
    co_return Customer::fromJson(reply);
}

QCoro::Task<Customer> patchCustomer(ApiClient api, QString path, Json body, QString token)
{
    const Json reply = co_await api.patch(path, std::move(body), token);
    co_return Customer::fromJson(reply);
}

QCoro::Task<> deleteAt(ApiClient api, QString path, QString token)
{
    co_await api.deleteRequest(path, token);
}

QCoro::Task<PartyLedger> getLedgerAt(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.get(path, token);
    co_return PartyLedger::fromJson(reply);
}

QCoro::Task<QList<CreditNoteResult>> getNotes(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.getList(path, token);
    QList<CreditNoteResult> notes;
    notes.reserve(static_cast<qsizetype>(reply.size()));
    for (const Json &note : reply)
        notes.append(CreditNoteResult::fromJson(note));
    co_return notes;
}

} // namespace

CustomerRepository::CustomerRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QCoro::Task<CustomerPage> CustomerRepository::list(QString bearerToken, std::optional<QString> search) const
{
    QueryString query;
    if (search)
        query.addOptional(QStringLiteral("search"), *search);
    return getPage(m_api, query.appendTo(ApiPath{"customers"}), bearerToken);
}

QCoro::Task<Customer> CustomerRepository::getOne(QString bearerToken, QString customerId) const
{
    return getCustomer(m_api, ApiPath{"customers", customerId}, bearerToken);
}

QCoro::Task<Customer> CustomerRepository::create(QString bearerToken, CustomerInput input) const
{
    return postCustomer(m_api, ApiPath{"customers"}, input.toJson(), bearerToken);
}

QCoro::Task<Customer> CustomerRepository::update(QString bearerToken, QString customerId, CustomerInput input) const
{
    return patchCustomer(m_api, ApiPath{"customers", customerId}, input.toJson(), bearerToken);
}

QCoro::Task<> CustomerRepository::remove(QString bearerToken, QString customerId) const
{
    return deleteAt(m_api, ApiPath{"customers", customerId}, bearerToken);
}

QCoro::Task<PartyLedger> CustomerRepository::getLedger(QString bearerToken, QString customerId) const
{
    return getLedgerAt(m_api, ApiPath{"customers", customerId, "ledger"}, bearerToken);
}

QCoro::Task<QList<CreditNoteResult>> CustomerRepository::getCreditNotes(QString bearerToken, QString customerId) const
{
    return getNotes(m_api, ApiPath{"customers", customerId, "credit-notes"}, bearerToken);
}
