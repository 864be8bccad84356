#include "core/customers/customer_repository.h"

#include "core/api/api_path.h"
#include "core/api/record_requests.h"

namespace {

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
    return getRecord<Customer>(api(), ApiPath{"customers", customerId}, bearerToken);
}

QCoro::Task<PartyLedger> CustomerRepository::getLedger(QString bearerToken, QString customerId) const
{
    return getRecord<PartyLedger>(api(), ApiPath{"customers", customerId, "ledger"}, bearerToken);
}

QCoro::Task<QList<CreditNoteResult>> CustomerRepository::getCreditNotes(QString bearerToken, QString customerId) const
{
    return getNotes(api(), ApiPath{"customers", customerId, "credit-notes"}, bearerToken);
}
