#include "dev_backend/reports/invoice_register_routes.h"

#include "dev_backend/billing/return_book.h"
#include "dev_backend/purchases/purchase_return_book.h"
#include "dev_backend/reports/business_records.h"
#include "dev_backend/reports/report_route.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace devbackend {

namespace {

const std::array<const char *, 4> documentTypes{"SALE", "PURCHASE", "SALE_RETURN", "PURCHASE_RETURN"};

// The module whose view rights show a kind of document.
std::string moduleOf(const std::string &type)
{
    return type == "SALE" || type == "SALE_RETURN" ? "billing" : "purchases";
}

struct RegisterEntry {
    LedgerInstant at;
    Json document;
};

Json textOr(const Json &record, const char *key, const char *otherwise)
{
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? *it : Json(otherwise);
}

Json nullableText(const Json &record, const char *key)
{
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? *it : Json(nullptr);
}

Json documentOf(const std::string &type, const Json &record, const Json &number, const Json &party, const char *dateKey,
                const char *amountKey)
{
    return Json{{"id", record.value("id", "")},
                {"documentType", type},
                {"number", number},
                {"partyName", party},
                {"date", record.value(dateKey, "")},
                {"amount", reportRupees(recordPaise(record, amountKey))},
                {"status", nullableText(record, "paymentStatus")}};
}

Json returnOf(const std::string &type, const Json &record, const std::string &number, const Json &party)
{
    Json document = documentOf(type, record, number, party, "createdAt", "totalRefundAmount");
    document["reason"] = nullableText(record, "reason");
    document["refundMethod"] = nullableText(record, "refundMethod");
    Json items = Json::array();
    for (const Json &item : record["items"]) {
        items.push_back(Json{{"productName", item.value("productName", "")},
                             {"quantity", item.value("quantity", 0.0)},
                             {"amount", reportRupees(recordPaise(item, "refundAmount"))}});
    }
    document["items"] = std::move(items);
    return document;
}

// The number and total of one kind of document in the period.
struct KindTally {
    long long count = 0;
    long long paise = 0;
};

// The type words asked for; none for every type. Answers 422 and gives nothing for another word.
std::optional<std::set<std::string>> readTypes(RouteCall &call)
{
    std::set<std::string> types;
    const std::optional<std::string> text = call.query("type");
    if (!text || text->empty())
        return types;
    std::size_t start = 0;
    while (start <= text->size()) {
        const std::size_t end = std::min(text->find(',', start), text->size());
        const std::string word = text->substr(start, end - start);
        if (std::find(documentTypes.begin(), documentTypes.end(), word) == documentTypes.end()) {
            call.refuse(422, "Unknown document type: " + word + ".");
            return std::nullopt;
        }
        types.insert(word);
        start = end + 1;
    }
    return types;
}

void listInvoices(RouteCall &call)
{
    const std::optional<ReportBounds> bounds = readReportBounds(call);
    if (!bounds)
        return;
    const std::optional<std::set<std::string>> types = readTypes(call);
    if (!types)
        return;
    const std::string search = toLowerAscii(call.query("search").value_or(""));
    const LedgerInstant from = bounds->from;
    const LedgerInstant to = bounds->to;

    std::vector<RegisterEntry> entries;
    for (const auto &[at, bill] : billsOfPeriod(call.bills(), from, to))
        entries.push_back({at, documentOf("SALE", *bill, (*bill)["invoiceNumber"], textOr(*bill, "customerName", "Walk-in"),
                                          "billDate", "grandTotal")});
    for (const auto &[at, purchase] : purchasesOfPeriod(call.purchases(), from, to)) {
        entries.push_back({at, documentOf("PURCHASE", *purchase, PurchaseBook::referenceTextOf(*purchase),
                                          supplierNameOf(*purchase), "purchaseDate", "grandTotal")});
    }
    for (const auto &[at, saleReturn] : saleReturnsOfPeriod(call.returns(), from, to))
        entries.push_back({at, returnOf("SALE_RETURN", *saleReturn, ReturnBook::noteNumberOf(*saleReturn),
                                        textOr(*saleReturn, "customerName", "Walk-in"))});
    for (const auto &[at, purchaseReturn] : purchaseReturnsOfPeriod(call.purchaseReturns(), from, to))
        entries.push_back({at, returnOf("PURCHASE_RETURN", *purchaseReturn, PurchaseReturnBook::noteNumberOf(*purchaseReturn),
                                        textOr(*purchaseReturn, "supplierName", ""))});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const RegisterEntry &a, const RegisterEntry &b) { return a.at > b.at; });

    std::map<std::string, KindTally> tallies;
    Json documents = Json::array();
    for (RegisterEntry &entry : entries) {
        const std::string type = entry.document["documentType"].get<std::string>();
        // Each kind only for a member who may see its module, in the list and the summary alike.
        if (!call.mayView(moduleOf(type)))
            continue;
        KindTally &tally = tallies[type];
        ++tally.count;
        tally.paise += recordPaise(entry.document, "amount");
        const bool typeMatches = types->empty() || types->contains(type);
        const bool textMatches = search.empty() ||
                                 toLowerAscii(entry.document["number"].get<std::string>()).find(search) != std::string::npos ||
                                 toLowerAscii(entry.document["partyName"].get<std::string>()).find(search) != std::string::npos;
        if (typeMatches && textMatches)
            documents.push_back(std::move(entry.document));
    }
    Json summary = Json::object();
    for (const auto &[type, key] : std::initializer_list<std::pair<const char *, const char *>>{
             {"SALE", "sales"}, {"PURCHASE", "purchases"}, {"SALE_RETURN", "saleReturns"},
             {"PURCHASE_RETURN", "purchaseReturns"}}) {
        summary[std::string(key) + "Count"] = tallies[type].count;
        summary[std::string(key) + "Amount"] = reportRupees(tallies[type].paise);
    }
    call.reply(200, Json{{"from", isoInstant(from)}, {"to", isoInstant(to)}, {"documents", documents}, {"summary", summary}});
}

} // namespace

void registerInvoiceRegisterRoutes(RouteTable &routes)
{
    routes.get(R"(/invoices)", RouteAccess::gathering({"billing", "purchases"}, "You do not have permission to view invoices."),
               listInvoices);
}

} // namespace devbackend
