#include "core/supplier/supplier_repository.h"

#include "core/api/api_path.h"

namespace {

QCoro::Task<SupplierLedger> getLedgerAt(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.get(path, token);
    co_return SupplierLedger::fromJson(reply);
}

} // namespace

SupplierRepository::SupplierRepository(ApiClient api)
    : PartyRepository(std::move(api), QStringLiteral("suppliers"))
{
}

QCoro::Task<SupplierLedger> SupplierRepository::getLedger(QString bearerToken, QString supplierId) const
{
    return getLedgerAt(api(), ApiPath{"suppliers", supplierId, "ledger"}, bearerToken);
}
