#pragma once

#include "core/parties/party_repository.h"
#include "core/suppliers/supplier_models.h"

// The "/suppliers" family: the shared list and changes, and a supplier's ledger. Every call
// takes the bearer token first; ids are encoded as path segments.
class SupplierRepository : public PartyRepository {
public:
    explicit SupplierRepository(ApiClient api);

    QCoro::Task<SupplierLedger> getLedger(QString bearerToken, QString supplierId) const;
};
