/*
 * Serves customers over HTTP by describing them as a party family and handing that to the shared
 * party and ledger routes. Only the single-customer and credit-note reads are written here. Both
 * take the back-end's mutex, find the caller's store through partyStoreOf, and then look in that
 * store's customer book.
 */
#include "customer_routes.h"

#include "customer_ledger.h"
#include "http_util.h"
#include "party_routes.h"

#include <httplib.h>

namespace devbackend {

namespace {

Json creditNoteJson(const CustomerBook::CreditNote &n)
{
    return Json{
        {"id", n.id},
        {"creditNoteNumber", n.creditNoteNumber},
        {"customerId", n.customerId},
        {"amount", n.amount},
        {"remainingAmount", n.remainingAmount},
        {"createdAt", n.createdAt},
    };
}

} // namespace

// The two callbacks are how the shared party code reaches customer data without knowing about
// CustomerBook.
PartyFamily customersFamily()
{
    return PartyFamily{
        .collection = "customers",
        .module = "customers",
        .idPrefix = "cus_",
        .noun = "Customer",
        .parties = [](DemoStore &store, const std::string &organizationId) -> std::vector<PartyRecord> & {
            // Returned by reference, so changes made through it land in the store's own book.
            return store.customerBooks[organizationId].customers;
        },
        .deleted =
            [](DemoStore &store, const std::string &organizationId, const std::string &customerId) {
                // Credit notes are tied to a customer only by id, so without this step they would
                // stay in the book with no customer to belong to.
                std::erase_if(store.customerBooks[organizationId].creditNotes,
                              [&](const auto &n) { return n.customerId == customerId; });
            },
    };
}

void registerCustomerRoutes(httplib::Server &server, DevBackend &backend)
{
    const PartyFamily family = customersFamily();
    registerPartyRoutes(server, backend, family);

    // The pattern takes a single path segment, so /customers/cus_1/credit-notes does not match it.
    // The handler outlives this function and so copies family; backend is held by reference and
    // must outlive the server's handlers.
    server.Get(R"(/customers/([^/]+))", [&backend, family](const httplib::Request &req, httplib::Response &res) {
        // Held until the handler returns, because the customer pointer below leads into the shared
        // store.
        std::lock_guard lock(backend.mutex());
        const std::optional<std::string> organizationId = partyStoreOf(backend, family, req, res, false);
        if (!organizationId)
            return;
        CustomerBook &book = backend.store().customerBooks[*organizationId];
        const PartyRecord *customer = book.customer(req.matches[1]);
        if (!customer) {
            sendError(res, 404, "Customer not found.");
            return;
        }
        sendJson(res, 200, partyJson(*customer));
    });

    registerPartyLedgerRoute(server, backend, family, customerLedger);

    server.Get(R"(/customers/([^/]+)/credit-notes)", [&backend, family](const httplib::Request &req,
                                                                       httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const std::optional<std::string> organizationId = partyStoreOf(backend, family, req, res, false);
        if (!organizationId)
            return;
        CustomerBook &book = backend.store().customerBooks[*organizationId];
        const std::string id = req.matches[1];
        // Checked first so that an unknown customer gets 404, while a known one without notes gets
        // an empty array.
        if (!book.customer(id)) {
            sendError(res, 404, "Customer not found.");
            return;
        }
        Json list = Json::array();
        for (const auto &note : book.creditNotes) {
            if (note.customerId == id)
                list.push_back(creditNoteJson(note));
        }
        sendJson(res, 200, list);
    });
}

} // namespace devbackend
