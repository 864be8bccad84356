/*
 * Turns the rows of an imported table into bills, one row giving one bill with one line.
 * billImportEntity describes the columns and hands over importBill, which reads each row's cells
 * by field key. importBill checks the cells one by one, stops at the first bad one with a message
 * quoting its text, and builds the same kind of body that a request would carry. That body is then
 * priced and added to the store's book, and the stock is moved last, so a refused row changes
 * neither book nor stock.
 */
#include "bill_pricing.h"
#include "bill_store.h"
#include "catalog_store.h"
#include "dev_backend.h"
#include "import_entity.h"

#include <optional>
#include <regex>

namespace devbackend {

namespace {

using RowResult = ImportEntity::RowResult;
using Outcome = ImportEntity::Outcome;

// A missing column and a cell of spaces both give nothing, so callers need no separate test for
// blank text.
std::optional<std::string> given(const std::map<std::string, std::string> &cells, const std::string &key)
{
    const auto it = cells.find(key);
    if (it == cells.end())
        return std::nullopt;
    std::string text = trimSpaces(it->second);
    return text.empty() ? std::nullopt : std::optional(std::move(text));
}

// Plain decimal numbers only: no group separators, exponents or words.
std::optional<double> number(const std::string &text)
{
    // The whole text has to match, so "12.", ".5" and "-3" pass while "1,200" and "1e3" do not.
    // Signs are let through here; the callers apply their own lower limits.
    static const std::regex decimal(R"([+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+))");
    if (!std::regex_match(text, decimal))
        return std::nullopt;
    return std::stod(text);
}

// Noon in India on a day written yyyy-mm-dd or dd/mm/yyyy, as the bill's instant.
std::optional<std::string> billInstant(const std::string &text)
{
    static const std::regex iso(R"(([0-9]{4})-([0-9]{1,2})-([0-9]{1,2}))");
    static const std::regex indian(R"(([0-9]{1,2})/([0-9]{1,2})/([0-9]{4}))");
    std::smatch m;
    int year = 0;
    unsigned month = 0, day = 0;
    if (std::regex_match(text, m, iso)) {
        year = std::stoi(m[1]);
        month = unsigned(std::stoi(m[2]));
        day = unsigned(std::stoi(m[3]));
    } else if (std::regex_match(text, m, indian)) {
        day = unsigned(std::stoi(m[1]));
        month = unsigned(std::stoi(m[2]));
        year = std::stoi(m[3]);
    } else {
        return std::nullopt;
    }
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    // Catches days that fit the pattern but not the calendar, such as 31/02/2025.
    if (!date.ok())
        return std::nullopt;
    // The sum is done in UTC: 05/03/2025 gives 5 March 12:00 less 330 minutes, which is 06:30 UTC,
    // or noon in India.
    return isoInstant(sys_days(date) + hours(12) - minutes(330));
}

RowResult failed(std::string message)
{
    return {Outcome::Failed, std::move(message)};
}

// One row, one bill of one line, priced and filed like a bill made at the counter.
RowResult importBill(DevBackend &backend, const std::string &organizationId,
                     const std::map<std::string, std::string> &cells)
{
    DemoStore &store = backend.store();
    CatalogStore &catalog = store.catalogs[organizationId];
    BillStore &book = store.billsOf(organizationId);

    const std::optional<std::string> productText = given(cells, "product");
    if (!productText)
        return failed("Product is required");
    // Points into the catalogue's own list, so that list must not grow or shrink until the row is
    // done.
    const CatalogStore::Product *product = nullptr;
    for (const CatalogStore::Product &p : catalog.products) {
        const std::string wanted = toLowerAscii(*productText);
        // The cell may hold either the name or the SKU; both are compared without regard to ASCII
        // case, and products without a SKU match by name only.
        if (toLowerAscii(p.name) == wanted || (p.sku && toLowerAscii(*p.sku) == wanted))
            product = &p;
    }
    if (!product)
        return failed("Product \"" + *productText + "\" not found");
    const std::optional<std::string> quantityText = given(cells, "quantity");
    if (!quantityText)
        return failed("Quantity is required");
    const std::optional<double> quantity = number(*quantityText);
    if (!quantity || *quantity <= 0)
        return failed("Quantity must be a number above 0, not \"" + *quantityText + "\"");

    Json line{{"productId", product->id}, {"quantity", *quantity}};
    // The override is set only when the cell is filled. A price of 0 is accepted, unlike a
    // quantity of 0.
    if (const auto text = given(cells, "price")) {
        const std::optional<double> price = number(*text);
        if (!price || *price < 0)
            return failed("Price must be a number of 0 or more, not \"" + *text + "\"");
        line["unitPriceOverride"] = *price;
    }
    // No payments go into the body, which is why only stock, and no account, is moved below.
    Json body{{"items", Json::array({line})}, {"taxMode", "WITH_GST"}};
    // A blank cell leaves the bill without a customer, but a name that is not found fails the row
    // instead of being dropped.
    if (const auto text = given(cells, "customer")) {
        const PartyRecord *customer = store.customerBooks[organizationId].customerNamed(*text);
        if (!customer)
            return failed("Customer \"" + *text + "\" not found");
        body["customerId"] = customer->id;
    }
    if (const auto text = given(cells, "date")) {
        const std::optional<std::string> instant = billInstant(*text);
        if (!instant)
            return failed("Date must be written 2025-03-05 or 05/03/2025, not \"" + *text + "\"");
        body["billDate"] = *instant;
    }

    // The moment of the import, which stamps the filing and the stock movement; the bill's own
    // date comes from the row when given.
    const std::string now = isoInstant(backend.now());
    try {
        Json record = book.priced("bills", body, catalog, store.organizations[organizationId].record, {}, now);
        // Nobody billed it at the counter.
        record["createdByUserId"] = nullptr;
        record["createdByName"] = nullptr;
        // The record is moved into the book, so from here on only made.record may be read.
        const BillStore::Document &made = book.add("bills", std::move(record), store.organizations[organizationId].record, now);
        BillStore::moveStock(catalog, made.record, -1, book.newId("stk_i"), now);
    } catch (const BillRefused &refused) {
        return failed(refused.what());
    }
    return {Outcome::Created, {}};
}

} // namespace

ImportEntity billImportEntity()
{
    ImportEntity entity;
    entity.module = "billing";
    // The keys must stay the same as those importBill looks up, and the two fields marked true are
    // the ones it refuses when blank.
    entity.fields = {
        {"date", "Date", false},
        {"customer", "Customer", false},
        {"product", "Product", true},
        {"quantity", "Quantity", true},
        {"price", "Price", false},
    };
    // Other headings for the same fields, written in lower case without spaces. "sku" can lead to
    // product because importBill compares that cell with SKUs as well as names.
    entity.synonyms = {
        {"billdate", "date"},      {"invoicedate", "date"},   {"customername", "customer"},
        {"party", "customer"},     {"item", "product"},       {"itemname", "product"},
        {"productname", "product"}, {"sku", "product"},       {"qty", "quantity"},
        {"rate", "price"},         {"unitprice", "price"},    {"sellingprice", "price"},
    };
    entity.importRow = importBill;
    return entity;
}

} // namespace devbackend
