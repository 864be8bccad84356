#include "dev_backend/parties_and_accounts/customer_routes.h"

#include "dev_backend/parties_and_accounts/customer_ledger.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"

#include <algorithm>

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

PartyFamily customersFamily()
{
    return PartyFamily{
        .collection = "customers",
        .module = "customers",
        .idPrefix = "cus_",
        .noun = "Customer",
        .parties = [](DemoStore &store, const std::string &organizationId) -> std::vector<PartyRecord> & {
            return store.customerBooks[organizationId].customers;
        },
        .hasDocuments =
            [](DemoStore &store, const std::string &organizationId, const std::string &customerId) {
                const auto names = [&customerId](const Json &record) {
                    return record.value("customerId", Json()) == customerId;
                };
                const auto ofCustomer = [&customerId](const auto &entry) { return entry.customerId == customerId; };
                const auto &documents = store.billBooks[organizationId].documents;
                const auto &challans = store.challanBooks[organizationId].challans;
                const auto &payments = store.paymentBooks[organizationId].payments;
                const auto &notes = store.customerBooks[organizationId].creditNotes;
                return std::any_of(documents.begin(), documents.end(), [&](const auto &d) { return names(d.record); })
                       || std::any_of(challans.begin(), challans.end(), names)
                       || std::any_of(payments.begin(), payments.end(), ofCustomer)
                       || std::any_of(notes.begin(), notes.end(), ofCustomer);
            },
        .keptMessage = "This customer has bills, quotations, challans, payments or credit notes, which keep the "
                       "customer as issued, so it cannot be deleted.",
    };
}

namespace {

void getCustomer(RouteCall &call)
{
    const PartyRecord *customer = call.customers().customer(call.pathPart());
    if (!customer) {
        call.refuse(404, "Customer not found.");
        return;
    }
    call.reply(200, partyJson(*customer));
}

void listCreditNotes(RouteCall &call)
{
    CustomerBook &book = call.customers();
    const std::string id = call.pathPart();
    if (!book.customer(id)) {
        call.refuse(404, "Customer not found.");
        return;
    }
    Json list = Json::array();
    for (const auto &note : book.creditNotes) {
        if (note.customerId == id)
            list.push_back(creditNoteJson(note));
    }
    call.reply(200, list);
}

} // namespace

void registerCustomerRoutes(RouteTable &routes)
{
    const PartyFamily family = customersFamily();
    registerPartyRoutes(routes, family);
    routes.get(R"(/customers/([^/]+))", family.access(), getCustomer);
    registerPartyLedgerRoute(routes, family, customerLedger);
    routes.get(R"(/customers/([^/]+)/credit-notes)", family.access(), listCreditNotes);
}

} // namespace devbackend
