#include "quotation_routes.h"

#include "bill_pricing.h"
#include "dev_backend.h"
#include "http_util.h"

#include <httplib.h>

#include <algorithm>

namespace devbackend {

namespace {

constexpr size_t listLimit = 50;
const char *const alreadyConverted = "This document has already been converted.";

// What a request may reach of its store.
struct DocumentAccess {
    BillStore &book;
    CatalogStore &catalog;
    AccountBook &accounts;
    Json &organization;
    BillStore::Author author;
    std::string level; // the member's level on the family's module
};

std::string moduleOf(const std::string &family)
{
    return family == "quotations" ? "quotations" : "billing";
}

// Answers 401 or 403 and gives nothing when the token reaches no store or the member may not
// view the family. Hold the mutex.
std::optional<DocumentAccess> access(DevBackend &backend, const std::string &family, const httplib::Request &req,
                                     httplib::Response &res)
{
    const auto session = backend.authenticate(req, res);
    if (!session)
        return std::nullopt;
    DemoStore &store = backend.store();
    const DemoStore::Membership *member = store.membershipOf(session->userId, session->organizationId);
    if (session->organizationId.empty() || !member) {
        sendError(res, 403, "Select a store first");
        return std::nullopt;
    }
    const std::string level = member->permissions.value(moduleOf(family), "NONE");
    if (level == "NONE") {
        sendError(res, 403, "You do not have permission to view these documents.");
        return std::nullopt;
    }
    const auto user = store.users.find(session->userId);
    const std::string &org = session->organizationId;
    return DocumentAccess{store.billsOf(org), store.catalogs[org], store.accountBooks[org], store.organizations[org].record,
                          {session->userId, user == store.users.end() ? std::string() : user->second.email}, level};
}

bool refuseWithoutManage(const DocumentAccess &access, httplib::Response &res)
{
    if (access.level == "MANAGE")
        return false;
    sendError(res, 403, "You do not have permission to change these documents.");
    return true;
}

void listDocuments(DevBackend &backend, const std::string &family, const httplib::Request &req,
                   httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    auto reach = access(backend, family, req, res);
    if (!reach)
        return;
    std::vector<const BillStore::Document *> matches;
    for (const BillStore::Document &document : reach->book.documents) {
        if (document.family == family)
            matches.push_back(&document);
    }
    std::stable_sort(matches.begin(), matches.end(), [](const BillStore::Document *a, const BillStore::Document *b) {
        const std::string &da = a->record["billDate"].get_ref<const std::string &>();
        const std::string &db = b->record["billDate"].get_ref<const std::string &>();
        return da != db ? db < da : b->sequence < a->sequence;
    });
    Json items = Json::array();
    for (size_t i = 0; i < matches.size() && i < listLimit; ++i)
        items.push_back(matches[i]->record);
    sendJson(res, 200, Json{{"items", items}, {"total", matches.size()}});
}

void createDocument(DevBackend &backend, const std::string &family, const httplib::Request &req,
                    httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    auto reach = access(backend, family, req, res);
    if (!reach || refuseWithoutManage(*reach, res))
        return;
    auto body = objectBody(req, res);
    if (!body)
        return;
    if (const auto mode = body->find("taxMode"); mode == body->end() || *mode != "WITH_GST") {
        sendError(res, 422, "These documents are priced with GST only.");
        return;
    }
    // Nothing is paid on a quotation-type document.
    body->erase("payments");
    body->erase("billDate");
    try {
        const std::string now = isoInstant(backend.now());
        Json record = reach->book.priced(family, *body, reach->catalog, reach->organization, reach->author, now);
        sendJson(res, 201, reach->book.add(family, std::move(record), reach->organization, now).record);
    } catch (const BillRefused &refused) {
        sendError(res, 422, refused.what());
    }
}

// The bill body of a document's conversion: its customer, lines, prices and discounts.
Json conversionBody(const Json &record, const Json &request)
{
    Json items = Json::array();
    for (const Json &item : record["items"]) {
        Json line{{"productId", item["productId"]}, {"quantity", item["quantity"]}};
        if (item["itemDiscountPercent"].is_number())
            line["itemDiscountPercent"] = item["itemDiscountPercent"];
        line["unitPriceOverride"] = item["unitPriceAtSale"];
        items.push_back(line);
    }
    Json body{{"items", items}, {"taxMode", "WITH_GST"}};
    if (record["customerId"].is_string())
        body["customerId"] = record["customerId"];
    if (record["billDiscountPercent"].is_number())
        body["billDiscountPercent"] = record["billDiscountPercent"];
    if (record["notes"].is_string())
        body["notes"] = record["notes"];
    if (const auto payments = request.find("payments"); payments != request.end())
        body["payments"] = *payments;
    return body;
}

void convertDocument(DevBackend &backend, const std::string &family, const httplib::Request &req,
                     httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    auto reach = access(backend, family, req, res);
    if (!reach || refuseWithoutManage(*reach, res))
        return;
    BillStore::Document *document = reach->book.find(family, std::string(req.matches[1]));
    if (!document) {
        sendError(res, 404, "Document not found.");
        return;
    }
    if (!document->record["convertedToBillId"].is_null()) {
        sendError(res, 409, alreadyConverted);
        return;
    }
    const auto request = objectBody(req, res);
    if (!request)
        return;
    const std::string documentId = document->record["id"];
    const Json body = conversionBody(document->record, *request);
    try {
        const std::string now = isoInstant(backend.now());
        BillStore::requireKnownAccounts(reach->accounts, body);
        Json record = reach->book.priced("bills", body, reach->catalog, reach->organization, reach->author, now);
        // add() may move the documents; find the converted one again afterwards.
        const BillStore::Document made = reach->book.add("bills", std::move(record), reach->organization, now);
        BillStore::moveStock(reach->catalog, made.record, -1, reach->book.newId("stk_q"), now);
        BillStore::moveMoney(reach->accounts, made.record, +1, reach->book.newId("atx_q"), now);
        BillStore::Document *converted = reach->book.find(family, documentId);
        converted->record["convertedToBillId"] = made.record["id"];
        converted->updatedAt = now;
        sendJson(res, 201, made.record);
    } catch (const BillRefused &refused) {
        sendError(res, 422, refused.what());
    }
}

void deleteDocument(DevBackend &backend, const std::string &family, const httplib::Request &req,
                    httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    auto reach = access(backend, family, req, res);
    if (!reach || refuseWithoutManage(*reach, res))
        return;
    const BillStore::Document *document = reach->book.find(family, std::string(req.matches[1]));
    if (!document) {
        sendError(res, 404, "Document not found.");
        return;
    }
    if (!document->record["convertedToBillId"].is_null()) {
        sendError(res, 409, alreadyConverted);
        return;
    }
    auto &documents = reach->book.documents;
    documents.erase(documents.begin() + (document - documents.data()));
    res.status = 204;
}

} // namespace

void registerQuotationRoutes(httplib::Server &server, DevBackend &backend)
{
    for (const std::string family : {"quotations", "proforma-invoices", "sale-orders"}) {
        const std::string base = "/" + family;
        server.Get(base, [&backend, family](const httplib::Request &req, httplib::Response &res) {
            listDocuments(backend, family, req, res);
        });
        server.Post(base, [&backend, family](const httplib::Request &req, httplib::Response &res) {
            createDocument(backend, family, req, res);
        });
        server.Post(base + R"(/([^/]+)/convert)", [&backend, family](const httplib::Request &req, httplib::Response &res) {
            convertDocument(backend, family, req, res);
        });
        server.Delete(base + R"(/([^/]+))", [&backend, family](const httplib::Request &req, httplib::Response &res) {
            deleteDocument(backend, family, req, res);
        });
    }
}

} // namespace devbackend
