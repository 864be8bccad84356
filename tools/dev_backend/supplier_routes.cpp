/*
 * Describes suppliers as a party family and passes that description to the shared party and ledger
 * registration, so no request handling is written here.
 */
#include "supplier_routes.h"

#include "party_routes.h"
#include "supplier_ledger.h"

namespace devbackend {

PartyFamily suppliersFamily()
{
    return PartyFamily{
        .collection = "suppliers",
        .module = "purchases",
        .idPrefix = "sup_",
        .noun = "Supplier",
        .parties = [](DemoStore &store, const std::string &organizationId) -> std::vector<PartyRecord> & {
            // Returned by reference, so callers can change the store's own list in place.
            return store.supplierBooks[organizationId].suppliers;
        },
        .deleted = {},
    };
}

void registerSupplierRoutes(httplib::Server &server, DevBackend &backend)
{
    const PartyFamily family = suppliersFamily();
    registerPartyRoutes(server, backend, family);
    registerPartyLedgerRoute(server, backend, family, supplierLedger);
}

} // namespace devbackend
