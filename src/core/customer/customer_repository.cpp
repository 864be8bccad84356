#include "core/customer/customer_repository.h"

#include "core/api/api_path.h"

namespace {

// Coroutines get copies of everything, so the repository may go away while a request runs.

QCoro::Task<Customer> getCustomer(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.get(path, token);
    co_return Customer::fromJson(reply);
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
    : PartyRepository(std::move(api), QStringLiteral("customers"))
{
}

QCoro::Task<Customer> CustomerRepository::getOne(QString bearerToken, QString customerId) const
{
    return getCustomer(api(), ApiPath{"customers", customerId}, bearerToken);
}

QCoro::Task<PartyLedger> CustomerRepository::getLedger(QString bearerToken, QString customerId) const
{
    return getLedgerAt(api(), ApiPath{"customers", customerId, "ledger"}, bearerToken);
}

QCoro::Task<QList<CreditNoteResult>> CustomerRepository::getCreditNotes(QString bearerToken, QString customerId) const
{
    return getNotes(api(), ApiPath{"customers", customerId, "credit-notes"}, bearerToken);
}
