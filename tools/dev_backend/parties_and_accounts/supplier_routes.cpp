#include "dev_backend/parties_and_accounts/supplier_routes.h"

#include "dev_backend/parties_and_accounts/party_routes.h"
#include "dev_backend/parties_and_accounts/supplier_ledger.h"

namespace devbackend {

PartyFamily suppliersFamily()
{
    return PartyFamily{
        .collection = "suppliers",
        .module = "purchases",
        .idPrefix = "sup_",
        .noun = "Supplier",
        .parties = [](DemoStore &store, const std::string &organizationId) -> std::vector<PartyRecord> & {
            return store.supplierBooks[organizationId].suppliers;
        },
        .deleted = {},
    };
}

void registerSupplierRoutes(RouteTable &routes)
{
    const PartyFamily family = suppliersFamily();
    registerPartyRoutes(routes, family);
    registerPartyLedgerRoute(routes, family, supplierLedger);
}

} // namespace devbackend
