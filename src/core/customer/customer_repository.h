#pragma once

#include "core/api/api_client.h"
#include "core/customer/customer_models.h"
#include "core/returns/credit_note_result.h"

#include <QList>

#include <optional>

// The "/customers" family: the list and search, one customer, changes, a customer's ledger and
// credit notes. Every call takes the bearer token first; ids are encoded as path segments.
class CustomerRepository {
public:
    explicit CustomerRepository(ApiClient api);

    // The search text goes out form-encoded exactly as given (callers trim); absent or empty
    // sends no query. No paging keys.
    QCoro::Task<CustomerPage> list(QString bearerToken, std::optional<QString> search = std::nullopt) const;
    QCoro::Task<Customer> getOne(QString bearerToken, QString customerId) const;
    QCoro::Task<Customer> create(QString bearerToken, CustomerInput input) const;
    QCoro::Task<Customer> update(QString bearerToken, QString customerId, CustomerInput input) const;
    QCoro::Task<> remove(QString bearerToken, QString customerId) const;
    QCoro::Task<PartyLedger> getLedger(QString bearerToken, QString customerId) const;
    // Every note of the reply, used up or not, in reply order.
    QCoro::Task<QList<CreditNoteResult>> getCreditNotes(QString bearerToken, QString customerId) const;

private:
    ApiClient m_api;
};
