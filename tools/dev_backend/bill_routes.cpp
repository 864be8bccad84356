/*
 * Serves the bill routes: listing, preview, creation, reading, change and deletion, plus the
 * invoice data of bills and three other document families. Each handler locks the back-end's
 * mutex, then calls access, which turns the token into references to one store's data, and works
 * through those until it returns. Creation takes goods out of stock and puts payments into the
 * accounts; deletion makes the same calls with opposite signs, and a change does both in turn.
 * Pricing comes before any of these movements, so a BillRefused thrown by it is answered with 422
 * while the store is still as it was.
 */
#include "bill_routes.h"

#include "bill_pricing.h"
#include "dev_backend.h"
#include "http_util.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>

namespace devbackend {

namespace {

// What a request may reach: its store's documents, catalogue and record.
struct BillAccess {
    // References into the store and not copies: writing through them changes the store, and they
    // may be used only while the mutex is held.
    BillStore &book;
    CatalogStore &catalog;
    AccountBook &accounts;
    Json &organization;
    BillStore::Author author;
    // True only for the MANAGE level of the billing permission; reading, listing and previewing do
    // not ask for it.
    bool canManage = false;
};

// Answers 401 or 403 and gives nothing when the token reaches no store. Hold the mutex.
std::optional<BillAccess> access(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    const auto session = backend.authenticate(req, res);
    if (!session)
        return std::nullopt;
    DemoStore &store = backend.store();
    const DemoStore::Membership *member = store.membershipOf(session->userId, session->organizationId);
    // A token may name no store, or one its user is not a member of; both get the same answer.
    if (session->organizationId.empty() || !member) {
        sendError(res, 403, "Select a store first");
        return std::nullopt;
    }
    const auto user = store.users.find(session->userId);
    // The author's name is the user's email, or empty text when the user is not in the list.
    return BillAccess{store.billsOf(session->organizationId), store.catalogs[session->organizationId],
                      store.accountBooks[session->organizationId], store.organizations[session->organizationId].record,
                      {session->userId, user == store.users.end() ? std::string() : user->second.email},
                      member->permissions.value("billing", "NONE") == "MANAGE"};
}

// Returns true once it has answered 403, so a caller only has to return.
bool refuseWithoutManage(const BillAccess &access, httplib::Response &res)
{
    if (access.canManage)
        return false;
    sendError(res, 403, "You do not have permission to change bills.");
    return true;
}

// The IST calendar date of an instant as d/M/yyyy, dd/MM/yyyy and yyyy-MM-dd.
std::vector<std::string> istDateTexts(const std::string &instant)
{
    const auto parsed = parseInstant(instant);
    if (!parsed)
        return {};
    using namespace std::chrono;
    // The offset is added before cutting down to the day. 2025-03-04 20:00 UTC becomes 01:30 on 5
    // March, so the bill counts as the 5th.
    const year_month_day day{floor<days>(*parsed + minutes(330))};
    const int y = int(day.year());
    const unsigned m = unsigned(day.month());
    const unsigned d = unsigned(day.day());
    char shortText[16], paddedText[16], isoText[16];
    // For 5 March 2025 the three texts are 5/3/2025, 05/03/2025 and 2025-03-05.
    std::snprintf(shortText, sizeof shortText, "%u/%u/%d", d, m, y);
    std::snprintf(paddedText, sizeof paddedText, "%02u/%02u/%d", d, m, y);
    std::snprintf(isoText, sizeof isoText, "%d-%02u-%02u", y, m, d);
    return {shortText, paddedText, isoText};
}

bool matchesSearch(const Json &record, const std::string &search)
{
    // The search is trimmed and lowered once, and a blank one matches every bill.
    const std::string needle = toLowerAscii(trimSpaces(search));
    if (needle.empty())
        return true;
    if (toLowerAscii(record["invoiceNumber"].get<std::string>()).find(needle) != std::string::npos)
        return true;
    // The name can be null, and reading null as a string would throw, so the type is tested first.
    if (record["customerName"].is_string()
        && toLowerAscii(record["customerName"].get<std::string>()).find(needle) != std::string::npos)
        return true;
    const auto dates = istDateTexts(record["billDate"].get<std::string>());
    // Dates must match in full, while the invoice number and the customer name match on a part:
    // "5/3/2025" finds that day's bills, but "5/3" finds none by date.
    return std::find(dates.begin(), dates.end(), needle) != dates.end();
}

// A positive integer query value, or nothing when absent; -1 when it is not one.
long integerParam(const httplib::Request &req, const char *key, long fallback)
{
    const auto text = formValue(req, key);
    if (!text)
        return fallback;
    try {
        // std::stol stops at the first character it cannot use: "12abc" gives 12 with used at 2,
        // not 5, so it is turned down. Zero and negative values end up as -1 too.
        size_t used = 0;
        const long value = std::stol(*text, &used);
        return used == text->size() && value > 0 ? value : -1;
    } catch (const std::exception &) {
        // Reached for text without a leading number and for values too large for a long.
        return -1;
    }
}

// Filters first, then sorts, then cuts out the page, so the total counts the matches on all pages.
void listBills(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    auto reach = access(backend, req, res);
    if (!reach)
        return;
    const long page = integerParam(req, "page", 1);
    const long pageSize = integerParam(req, "pageSize", 50);
    // The -1 that integerParam gives for a malformed value falls below both lower limits, so it
    // needs no check of its own.
    if (page < 1 || pageSize < 1 || pageSize > 200) {
        sendError(res, 422, "page must be 1 or more and pageSize from 1 to 200.");
        return;
    }
    std::optional<std::chrono::system_clock::time_point> from, to;
    // Both bounds go through the same parsing, each paired with the variable it fills; an absent
    // one stays empty and does not filter.
    for (auto [key, bound] : {std::pair{"dateFrom", &from}, std::pair{"dateTo", &to}}) {
        if (const auto text = formValue(req, key)) {
            *bound = parseInstant(*text);
            if (!*bound) {
                sendError(res, 422, std::string(key) + " must be an ISO-8601 instant.");
                return;
            }
        }
    }
    const std::string search = formValue(req, "search").value_or("");
    const auto status = formValue(req, "paymentStatus");

    // Pointers into the book's documents, valid because the mutex is held and nothing is added or
    // removed before the reply is built.
    std::vector<const BillStore::Document *> matches;
    for (const BillStore::Document &document : reach->book.documents) {
        // The book holds other document families as well, so bills are picked out here.
        if (document.family != "bills" || !matchesSearch(document.record, search))
            continue;
        if (status && document.record["paymentStatus"] != *status)
            continue;
        const auto date = parseInstant(document.record["billDate"].get<std::string>());
        // Both ends are inclusive: a bill dated exactly at dateFrom or dateTo is kept.
        if ((from && date < *from) || (to && date > *to))
            continue;
        matches.push_back(&document);
    }

    const std::string sortBy = formValue(req, "sortBy").value_or("updatedAt");
    const bool descending = formValue(req, "sortOrder").value_or("desc") != "asc";
    // Every sort field becomes a number and a text, with the unused half constant, so one
    // comparison serves them all. Invoice numbers sort by their sequence, which puts 10 after 9
    // where text would not. An unknown sortBy falls through to updatedAt.
    const auto key = [&sortBy](const BillStore::Document &d) -> std::pair<double, std::string> {
        if (sortBy == "invoiceNumber")
            return {double(d.sequence), {}};
        if (sortBy == "dueAmount" || sortBy == "grandTotal")
            return {d.record[sortBy].get<double>(), {}};
        if (sortBy == "billDate")
            return {0, d.record["billDate"].get<std::string>()};
        return {0, d.updatedAt};
    };
    // Descending order swaps the operands instead of negating the result, which keeps the ordering
    // strict as std::stable_sort requires. The tie-break by id runs upwards in both directions.
    std::stable_sort(matches.begin(), matches.end(), [&](const BillStore::Document *a, const BillStore::Document *b) {
        const auto ka = key(*a), kb = key(*b);
        if (ka != kb)
            return descending ? kb < ka : ka < kb;
        // Equal keys keep one order between pages: by id.
        return a->record["id"].get<std::string>() < b->record["id"].get<std::string>();
    });

    Json items = Json::array();
    // Page 3 with 50 to a page starts at index 100 and ends before 150. A page past the end gives
    // no items but still the full total.
    const size_t first = size_t((page - 1) * pageSize);
    for (size_t i = first; i < matches.size() && i < first + size_t(pageSize); ++i)
        items.push_back(matches[i]->record);
    sendJson(res, 200, Json{{"items", items}, {"total", matches.size()}});
}

std::string now(DevBackend &backend)
{
    return isoInstant(backend.now());
}

void notFound(httplib::Response &res)
{
    sendError(res, 404, "Bill not found.");
}

// Serves both preview and creation. A preview needs no manage permission and returns before
// anything is filed or moved.
void createBill(DevBackend &backend, const httplib::Request &req, httplib::Response &res, bool previewOnly)
{
    std::lock_guard lock(backend.mutex());
    auto reach = access(backend, req, res);
    if (!reach || (!previewOnly && refuseWithoutManage(*reach, res)))
        return;
    const auto body = objectBody(req, res);
    if (!body)
        return;
    try {
        const std::string instant = now(backend);
        if (previewOnly) {
            // A missing or non-text customerId is priced as a bill without a customer.
            const BillStore::Party *customer =
                body->contains("customerId") && (*body)["customerId"].is_string()
                    ? reach->book.party((*body)["customerId"].get<std::string>())
                    : nullptr;
            const std::string gstin =
                reach->organization["gstin"].is_string() ? reach->organization["gstin"].get<std::string>() : "";
            // The last argument supplies ids; here it returns a fixed text, so a preview draws
            // none from the book.
            const Json figures = priceBill(*body, reach->catalog, gstin, customer, [] { return std::string("preview"); });
            Json preview = Json::object();
            // Only these figures go out, and the lines, held under previewItems, are renamed to
            // items.
            for (const char *key : {"subtotal", "billDiscountAmount", "taxableAmount", "cgstAmount", "sgstAmount",
                                    "igstAmount", "cessAmount", "glsAmount", "grandTotal", "dueAmount"})
                preview[key] = figures[key];
            preview["items"] = figures["previewItems"];
            sendJson(res, 200, preview);
            return;
        }
        // Accounts are checked ahead of pricing and filing, so a payment to an unknown account is
        // refused before anything has changed.
        BillStore::requireKnownAccounts(reach->accounts, *body);
        Json record = reach->book.priced("bills", *body, reach->catalog, reach->organization, reach->author, instant);
        // The record is moved into the book, so the movements and the reply below read
        // made.record.
        const BillStore::Document &made = reach->book.add("bills", std::move(record), reach->organization, instant);
        // The sign gives the direction: -1 takes the sold goods out of stock, and +1 on the next
        // line puts the payments into the accounts.
        BillStore::moveStock(reach->catalog, made.record, -1, reach->book.newId("stk_c"), instant);
        BillStore::moveMoney(reach->accounts, made.record, +1, reach->book.newId("atx_c"), instant);
        sendJson(res, 201, made.record);
    } catch (const BillRefused &refused) {
        sendError(res, 422, refused.what());
    }
}

void getBill(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    auto reach = access(backend, req, res);
    if (!reach)
        return;
    if (const BillStore::Document *document = reach->book.find("bills", std::string(req.matches[1])))
        sendJson(res, 200, document->record);
    else
        notFound(res);
}

// Prices the body as a whole new bill and puts it in place of the old one. Only payments and
// billDate are filled in from the old record when the body lacks them.
void updateBill(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    auto reach = access(backend, req, res);
    if (!reach || refuseWithoutManage(*reach, res))
        return;
    BillStore::Document *document = reach->book.find("bills", std::string(req.matches[1]));
    if (!document) {
        notFound(res);
        return;
    }
    auto body = objectBody(req, res);
    if (!body)
        return;
    // The order of the tests matters: the reason must exist and be text before it can be read and
    // trimmed.
    if (!body->contains("reason") || !(*body)["reason"].is_string()
        || trimSpaces((*body)["reason"].get<std::string>()).empty()) {
        sendError(res, 422, "Give a reason for the change.");
        return;
    }
    Json &old = document->record;
    // Payments left out of the body stay as they were.
    if (!body->contains("payments")) {
        // Stored payments also carry an id and a date; only the account and the amount are copied,
        // the form a request uses.
        Json kept = Json::array();
        for (const Json &payment : old["payments"])
            kept.push_back(Json{{"accountId", payment["accountId"]}, {"amount", payment["amount"]}});
        (*body)["payments"] = kept;
    }
    if (!body->contains("billDate"))
        (*body)["billDate"] = old["billDate"];
    const std::string instant = now(backend);
    try {
        BillStore::requireKnownAccounts(reach->accounts, *body);
        BillStore::Author author{old["createdByUserId"].get<std::string>(), old["createdByName"].get<std::string>()};
        // Priced before the first movement, so a refusal leaves the old bill, the stock and the
        // accounts as they were.
        Json record = reach->book.priced("bills", *body, reach->catalog, reach->organization, author, instant);
        // Pricing makes a fresh record; the old id and number are put back so that the bill keeps
        // its address and its printed number.
        record["id"] = old["id"];
        record["invoiceNumber"] = old["invoiceNumber"];
        // The old bill is undone in full and the new one applied in full, with no difference
        // worked out. Going from 5 pieces to 3 moves stock by +5 and then -3, so 2 come back.
        // Likewise payments of 100 changed to 150 move the account by -100 and then +150.
        BillStore::moveStock(reach->catalog, old, +1, reach->book.newId("stk_u"), instant);
        BillStore::moveStock(reach->catalog, record, -1, reach->book.newId("stk_u"), instant);
        BillStore::moveMoney(reach->accounts, old, -1, reach->book.newId("atx_u"), instant);
        BillStore::moveMoney(reach->accounts, record, +1, reach->book.newId("atx_u"), instant);
        // old refers to the filed record itself, so this replaces it in place. It must come after
        // the movements above, which still read the old lines and payments.
        old = std::move(record);
        document->updatedAt = instant;
        sendJson(res, 200, old);
    } catch (const BillRefused &refused) {
        sendError(res, 422, refused.what());
    }
}

void deleteBill(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    auto reach = access(backend, req, res);
    if (!reach || refuseWithoutManage(*reach, res))
        return;
    const BillStore::Document *document = reach->book.find("bills", std::string(req.matches[1]));
    if (!document) {
        notFound(res);
        return;
    }
    // The reason comes from a request parameter here, not from a JSON body as in updateBill.
    if (trimSpaces(formValue(req, "reason").value_or("")).empty()) {
        sendError(res, 422, "Give a reason for deleting the bill.");
        return;
    }
    const std::string instant = now(backend);
    // Returns the goods and takes the payments back out. Both calls read the bill, so they must
    // run before it is erased.
    BillStore::moveStock(reach->catalog, document->record, +1, reach->book.newId("stk_d"), instant);
    BillStore::moveMoney(reach->accounts, document->record, -1, reach->book.newId("atx_d"), instant);
    auto &documents = reach->book.documents;
    // The distance from the start of the vector's storage turns the pointer into an index. After
    // the erase, document must not be used.
    documents.erase(documents.begin() + (document - documents.data()));
    res.status = 204;
}

// Copies only the listed fields, so the rest of the organization's record stays out of the
// invoice. A missing field becomes null, and the reply always has the same keys.
Json invoiceOrganization(const Json &organization)
{
    Json seller = Json::object();
    for (const char *key : {"name", "address", "phone", "email", "gstin", "logoUrl", "invoiceTheme"})
        seller[key] = organization.value(key, Json(nullptr));
    return seller;
}

// One handler for all four families. The customer's details come from the book as it is now, next
// to the document as it was filed.
void getInvoice(DevBackend &backend, const std::string &family, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    auto reach = access(backend, req, res);
    if (!reach)
        return;
    const BillStore::Document *document = reach->book.find(family, std::string(req.matches[1]));
    if (!document) {
        notFound(res);
        return;
    }
    // Stays null for a document without a customer and for a customer the book no longer finds.
    Json customer = nullptr;
    if (document->record["customerId"].is_string()) {
        if (const BillStore::Party *party = reach->book.party(document->record["customerId"].get<std::string>())) {
            const auto optional = [](const std::optional<std::string> &text) {
                return text ? Json(*text) : Json(nullptr);
            };
            customer = Json{{"name", party->name},
                            {"phone", optional(party->phone)},
                            {"email", optional(party->email)},
                            {"gstin", optional(party->gstin)},
                            {"address", optional(party->address)}};
        }
    }
    sendJson(res, 200,
             Json{{"bill", document->record},
                  {"organization", invoiceOrganization(reach->organization)},
                  {"customer", customer}});
}

} // namespace

void registerBillRoutes(httplib::Server &server, DevBackend &backend)
{
    server.Get("/bills", [&backend](const httplib::Request &req, httplib::Response &res) { listBills(backend, req, res); });
    server.Post("/bills/preview", [&backend](const httplib::Request &req, httplib::Response &res) {
        createBill(backend, req, res, true);
    });
    server.Post("/bills", [&backend](const httplib::Request &req, httplib::Response &res) {
        createBill(backend, req, res, false);
    });
    // The group matches no slash, so a path such as /bills/x/invoice does not land here but on its
    // own route below.
    server.Get(R"(/bills/([^/]+))", [&backend](const httplib::Request &req, httplib::Response &res) { getBill(backend, req, res); });
    server.Patch(R"(/bills/([^/]+))",
                 [&backend](const httplib::Request &req, httplib::Response &res) { updateBill(backend, req, res); });
    server.Delete(R"(/bills/([^/]+))",
                  [&backend](const httplib::Request &req, httplib::Response &res) { deleteBill(backend, req, res); });
    // family is captured by value because the loop variable is gone when a request arrives;
    // backend is captured by reference and has to outlive the server's handlers.
    for (const std::string family : {"bills", "quotations", "proforma-invoices", "sale-orders"}) {
        server.Get("/" + family + R"(/([^/]+)/invoice)", [&backend, family](const httplib::Request &req, httplib::Response &res) {
            getInvoice(backend, family, req, res);
        });
    }
}

} // namespace devbackend
