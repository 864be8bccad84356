#include "core/suppliers/supplier_repository.h"

#include "core/api/api_path.h"
#include "core/api/record_requests.h"

SupplierRepository::SupplierRepository(ApiClient api)
    : PartyRepository(std::move(api), QStringLiteral("suppliers"))
{
}

QCoro::Task<SupplierLedger> SupplierRepository::getLedger(QString bearerToken, QString supplierId) const
{
    return getRecord<SupplierLedger>(api(), ApiPath{"suppliers", supplierId, "ledger"}, bearerToken);
}
