/*
 * Turns rows of an imported sheet into bills, one single-line bill per row. billImportEntity
 * describes the columns and hands over importBill, which reads the mapped cells, builds the same
 * kind of body a bill request carries, then prices it, files it and moves the stock. A bad cell or
 * a refused bill becomes a failure message for that row. Cells are checked before anything is
 * stored.
 */
#include "dev_backend/billing/bill_pricing.h"
#include "dev_backend/import/import_cells.h"
#include "dev_backend/import/import_entity.h"
#include "dev_backend/import/import_lookups.h"
#include "dev_backend/server/route_call.h"

#include <optional>

namespace devbackend {

namespace {

using RowResult = ImportEntity::RowResult;
using Outcome = ImportEntity::Outcome;

// Noon in India on a day written yyyy-mm-dd or dd/mm/yyyy, as the bill's instant.
std::optional<std::string> billInstant(const std::string &text)
{
    const auto date = importDay(text);
    if (!date)
        return std::nullopt;
    using namespace std::chrono;
    // 330 minutes is India's offset of 5:30, so 2025-03-05 becomes 06:30 UTC on the same day. Noon
    // keeps the calendar day equal in both zones.
    return isoInstant(sys_days(*date) + hours(12) - minutes(330));
}

// One row, one bill of one line, priced and filed like a bill made at the counter.
RowResult importBill(RouteCall &call, ImportLookups &lookups, const std::map<std::string, std::string> &cells)
{
    CatalogStore &catalog = call.catalog();
    BillStore &book = call.bills();

    const std::optional<std::string> productText = givenCell(cells, "product");
    if (!productText)
        return RowResult::failure("Product is required");
    const CatalogStore::Product *product = lookups.productCalled(catalog, *productText);
    if (!product)
        return RowResult::failure("Product \"" + *productText + "\" not found");
    const std::optional<std::string> quantityText = givenCell(cells, "quantity");
    if (!quantityText)
        return RowResult::failure("Quantity is required");
    const std::optional<double> quantity = plainNumber(*quantityText);
    // Zero is refused as well as negatives, unlike the price below, where 0 is allowed.
    if (!quantity || *quantity <= 0)
        return RowResult::failure("Quantity must be a number above 0, not \"" + *quantityText + "\"");

    Json line{{"productId", product->id}, {"quantity", *quantity}};
    // Without a price cell no override is set, and the unit price is left to the pricing step.
    if (const auto text = givenCell(cells, "price")) {
        const std::optional<double> price = plainNumber(*text);
        if (!price || *price < 0)
            return RowResult::failure("Price must be a number of 0 or more, not \"" + *text + "\"");
        line["unitPriceOverride"] = *price;
    }
    Json body{{"items", Json::array({line})}, {"taxMode", "WITH_GST"}};
    if (const auto text = givenCell(cells, "customer")) {
        const PartyRecord *customer = lookups.partyNamed(call.customers().customers, *text);
        // An unknown name fails the row instead of making a bill without its customer; just an
        // empty cell does that.
        if (!customer)
            return RowResult::failure("Customer \"" + *text + "\" not found");
        body["customerId"] = customer->id;
    }
    if (const auto text = givenCell(cells, "date")) {
        const std::optional<std::string> instant = billInstant(*text);
        if (!instant)
            return RowResult::failure("Date must be written 2025-03-05 or 05/03/2025, not \"" + *text + "\"");
        body["billDate"] = *instant;
    }

    const std::string now = call.now();
    try {
        // Pricing runs before anything is filed, so when it throws BillRefused neither the bill
        // nor a stock movement exists.
        Json record = book.priced("bills", body, catalog, call.organization(), {}, now);
        // Nobody billed it at the counter.
        record["createdByUserId"] = nullptr;
        record["createdByName"] = nullptr;
        const BillStore::Document &made = book.add("bills", std::move(record), call.organization(), now);
        // Reads made.record because record itself was moved into the book. The -1 marks goods
        // going out.
        BillStore::moveStock(catalog, made.record, -1, book.newId("stk_i"), now);
    } catch (const BillRefused &refused) {
        return RowResult::failure(refused.what());
    }
    return {Outcome::Created, {}};
}

} // namespace

ImportEntity billImportEntity()
{
    ImportEntity entity;
    entity.module = "billing";
    // The keys must match those importBill asks givenCell for, and the true flags mark the two
    // cells it cannot do without.
    entity.fields = {
        {"date", "Date", false},
        {"customer", "Customer", false},
        {"product", "Product", true},
        {"quantity", "Quantity", true},
        {"price", "Price", false},
    };
    // Other headings that lead to a field. Each right-hand value has to be one of the keys above.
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
