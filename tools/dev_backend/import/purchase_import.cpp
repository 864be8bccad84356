#include "dev_backend/server/route_call.h"
#include "dev_backend/import/import_cells.h"
#include "dev_backend/import/import_entity.h"
#include "dev_backend/import/import_lookups.h"
#include "dev_backend/purchases/purchase_book.h"

namespace devbackend {

namespace {

using RowResult = ImportEntity::RowResult;
using Outcome = ImportEntity::Outcome;

// A number cell of 0 or more; an error text otherwise.
std::string readAmount(const std::map<std::string, std::string> &cells, const std::string &key,
                       const std::string &label, Json &target)
{
    const std::optional<std::string> text = givenCell(cells, key);
    if (!text)
        return {};
    const std::optional<double> value = plainNumber(*text);
    if (!value || *value < 0)
        return label + " must be a number of 0 or more, not \"" + *text + "\"";
    target = *value;
    return {};
}

// One row, one unpaid purchase of one line, checked and filed like one entered in the app.
RowResult importPurchase(RouteCall &call, ImportLookups &lookups, const std::map<std::string, std::string> &cells)
{
    const PurchaseReach reach = call.purchaseReach();
    PurchaseBook &book = call.purchases();

    const std::optional<std::string> supplierText = givenCell(cells, "supplier");
    if (!supplierText)
        return RowResult::failure("Supplier is required");
    Json body{{"supplierName", *supplierText}};
    // A supplier of the book is linked; any other name is kept as typed.
    if (const PartyRecord *saved = lookups.partyNamed(reach.suppliers.suppliers, *supplierText)) {
        body["supplierId"] = saved->id;
        body["supplierName"] = saved->name;
    }

    const std::optional<std::string> productText = givenCell(cells, "product");
    if (!productText)
        return RowResult::failure("Product is required");
    const CatalogStore::Product *product = lookups.productCalled(reach.catalog, *productText);
    if (!product)
        return RowResult::failure("Product \"" + *productText + "\" not found");

    const std::optional<std::string> quantityText = givenCell(cells, "quantity");
    if (!quantityText)
        return RowResult::failure("Quantity is required");
    const std::optional<double> quantity = plainNumber(*quantityText);
    if (!quantity || *quantity <= 0)
        return RowResult::failure("Quantity must be a number above 0, not \"" + *quantityText + "\"");
    if (!givenCell(cells, "rate"))
        return RowResult::failure("Rate is required");
    Json line{{"productId", product->id}, {"quantity", *quantity}, {"purchaseRate", 0.0},
              {"cgstPercent", 0.0},       {"sgstPercent", 0.0},    {"igstPercent", 0.0}};
    for (const auto &[key, label, member] :
         {std::tuple{"rate", "Rate", "purchaseRate"}, std::tuple{"cgst", "CGST %", "cgstPercent"},
          std::tuple{"sgst", "SGST %", "sgstPercent"}, std::tuple{"igst", "IGST %", "igstPercent"}}) {
        if (std::string error = readAmount(cells, key, label, line[member]); !error.empty())
            return RowResult::failure(error);
    }
    body["items"] = Json::array({line});

    if (const auto reference = givenCell(cells, "reference"))
        body["referenceNumber"] = *reference;
    const std::string now = call.now();
    body["purchaseDate"] = now;
    if (const auto text = givenCell(cells, "date")) {
        const auto day = importDay(*text);
        if (!day)
            return RowResult::failure("Date must be written 2025-03-05 or 05/03/2025, not \"" + *text + "\"");
        // The start of that day in India, as the app dates purchases.
        using namespace std::chrono;
        body["purchaseDate"] = isoInstant(sys_days(*day) - minutes(330));
    }
    try {
        book.add(book.priced(body, reach, now), reach, now);
    } catch (const PurchaseRefused &refused) {
        return RowResult::failure(refused.what());
    }
    return {Outcome::Created, {}};
}

} // namespace

ImportEntity purchaseImportEntity()
{
    ImportEntity entity;
    entity.module = "purchases";
    entity.fields = {
        {"supplier", "Supplier", true}, {"product", "Product", true},  {"quantity", "Quantity", true},
        {"rate", "Rate", true},         {"reference", "Reference", false}, {"date", "Date", false},
        {"cgst", "CGST %", false},      {"sgst", "SGST %", false},     {"igst", "IGST %", false},
    };
    entity.synonyms = {
        {"suppliername", "supplier"}, {"vendor", "supplier"},        {"party", "supplier"},
        {"item", "product"},          {"itemname", "product"},       {"productname", "product"},
        {"sku", "product"},           {"qty", "quantity"},           {"purchaserate", "rate"},
        {"price", "rate"},            {"costprice", "rate"},         {"referencenumber", "reference"},
        {"invoiceno", "reference"},   {"billno", "reference"},       {"purchasedate", "date"},
        {"cgstpercent", "cgst"},      {"sgstpercent", "sgst"},       {"igstpercent", "igst"},
    };
    entity.importRow = importPurchase;
    return entity;
}

} // namespace devbackend
