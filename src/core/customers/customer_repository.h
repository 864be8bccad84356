#pragma once

#include "core/customers/customer_models.h"
#include "core/parties/party_repository.h"
#include "core/returns/credit_note_result.h"

#include <QList>

#include <optional>

// The "/customers" family: the shared list and changes, and besides one customer, its ledger and
// its credit notes. Every call takes the bearer token first; ids are encoded as path segments.
class CustomerRepository : public PartyRepository {
public:
    explicit CustomerRepository(ApiClient api);

    QCoro::Task<Customer> getOne(QString bearerToken, QString customerId) const;
    QCoro::Task<PartyLedger> getLedger(QString bearerToken, QString customerId) const;
    // Every note of the reply, used up or not, in reply order.
    QCoro::Task<QList<CreditNoteResult>> getCreditNotes(QString bearerToken, QString customerId) const;
};
