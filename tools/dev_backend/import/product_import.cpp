/*
 * Turns one row's cells into a new or updated product, and describes the product fields to the
 * import. The row handler first reads and checks the cells, resolving category and unit to ids,
 * then finds the product to update, checks the resulting amounts and the barcode, and only then
 * writes, so a refused row leaves the catalogue as it was. A row with a SKU is matched by that
 * alone: an unknown SKU creates a product even if the name is already taken. The lookups are told
 * before and after the write, so later rows find the product by its new texts.
 */
#include "dev_backend/import/import_cells.h"
#include "dev_backend/import/import_entity.h"
#include "dev_backend/import/import_lookups.h"
#include "dev_backend/server/field_limits.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/text_checks.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace devbackend {

namespace {

using RowResult = ImportEntity::RowResult;
using Outcome = ImportEntity::Outcome;

// A category by its name or "Parent > Child", ignoring case. Fails with a message.
std::optional<std::string> categoryId(const CatalogStore &catalog, const std::string &text, std::string &error)
{
    std::string parentName;
    std::string childName = text;
    // Splits at the first '>': "Drinks > Tea" looks for "tea" under a parent named "drinks". With
    // nothing before the arrow the parent stays empty and is not checked.
    if (const auto arrow = text.find('>'); arrow != std::string::npos) {
        parentName = toLowerAscii(trimSpaces(text.substr(0, arrow)));
        childName = text.substr(arrow + 1);
    }
    childName = toLowerAscii(trimSpaces(childName));
    // Gathers the matches instead of stopping at the first, so that a name used under two parents
    // is refused rather than picked by order.
    std::vector<const CatalogStore::Category *> found;
    for (const CatalogStore::Category &c : catalog.categories) {
        if (toLowerAscii(c.name) != childName)
            continue;
        if (!parentName.empty()) {
            const CatalogStore::Category *parent = catalog.category(c.parentId);
            if (!parent || toLowerAscii(parent->name) != parentName)
                continue;
        }
        found.push_back(&c);
    }
    if (found.empty()) {
        error = "Category \"" + text + "\" not found";
        return std::nullopt;
    }
    if (found.size() > 1) {
        error = "More than one category is called \"" + text + "\"; write it as Parent > Child";
        return std::nullopt;
    }
    return found.front()->id;
}

RowResult importProduct(RouteCall &call, ImportLookups &lookups, const std::map<std::string, std::string> &cells)
{
    CatalogStore &catalog = call.catalog();

    const std::optional<std::string> name = givenCell(cells, "name");
    if (!name)
        return RowResult::failure("Name is required");
    const std::optional<std::string> priceText = givenCell(cells, "sellingPrice");
    if (!priceText)
        return RowResult::failure("Selling price is required");
    const std::optional<double> sellingPrice = plainNumber(*priceText);
    if (!sellingPrice || *sellingPrice < 0)
        return RowResult::failure("Selling price must be a number of 0 or more, not \"" + *priceText + "\"");
    // The optional cells stay empty when not given, which later means leaving that field of an
    // existing product alone.
    std::optional<double> purchasePrice;
    if (const auto text = givenCell(cells, "purchasePrice")) {
        purchasePrice = plainNumber(*text);
        if (!purchasePrice || *purchasePrice < 0)
            return RowResult::failure("Purchase price must be a number of 0 or more, not \"" + *text + "\"");
    }
    const std::optional<std::string> hsnSacCode = givenCell(cells, "hsnSacCode");
    if (hsnSacCode && !isDigits(*hsnSacCode, 4, 8))
        return RowResult::failure("HSN/SAC code must be 4 to 8 digits");
    std::optional<std::string> category;
    if (const auto text = givenCell(cells, "category")) {
        std::string error;
        // A category that is not found or is ambiguous fails the row with categoryId's own
        // message; none is created here.
        category = categoryId(catalog, *text, error);
        if (!category)
            return RowResult::failure(error);
    }
    std::optional<std::string> unit;
    if (const auto text = givenCell(cells, "unit")) {
        for (const CatalogStore::Unit &u : catalog.units) {
            if (u.name == toLowerAscii(*text))
                unit = u.id;
        }
        if (!unit)
            return RowResult::failure("Unit \"" + *text + "\" not found");
    }
    // Unlike the prices, stock may be negative, which is why its limit is checked on the absolute
    // value below.
    std::optional<double> stockQty;
    if (const auto text = givenCell(cells, "stockQty")) {
        stockQty = plainNumber(*text);
        if (!stockQty)
            return RowResult::failure("Stock quantity must be a number, not \"" + *text + "\"");
    }
    std::optional<double> lowStockThreshold;
    if (const auto text = givenCell(cells, "lowStockThreshold")) {
        lowStockThreshold = plainNumber(*text);
        if (!lowStockThreshold || *lowStockThreshold < 0)
            return RowResult::failure("Low-stock level must be a number of 0 or more, not \"" + *text + "\"");
    }
    const std::optional<std::string> sku = givenCell(cells, "sku");
    const std::optional<std::string> barcode = givenCell(cells, "barcode");

    // The product a row updates: the one with its SKU, or without a SKU the one with its name.
    CatalogStore::Product *target = sku ? lookups.productWithSku(catalog, *sku) : lookups.productNamed(catalog, *name);
    // Cost and stock as they will stand after the row: the cell's number, else the existing
    // product's, else 0. The limits thus judge the result: a row giving only a selling price of 20
    // for a product with stock 50 and cost 12 is checked for a stock value of 50 * 20 = 1000.
    const double cost = purchasePrice.value_or(target ? target->purchasePrice : 0);
    const double stock = stockQty.value_or(target ? target->stockQty : 0);
    for (const auto &refusal :
         {FieldLimits::amount(*sellingPrice, "Selling price"), FieldLimits::amount(cost, "Purchase price"),
          FieldLimits::quantity(std::abs(stock), "Stock"),
          FieldLimits::value(stock * std::max(cost, *sellingPrice), "Stock value")}) {
        // All four checks have already run when the list was built; the first refusal in their
        // order is the one reported.
        if (refusal)
            return RowResult::failure(*refusal);
    }
    // The target itself is exempt, so importing the same file again does not trip over the
    // product's own barcode. For a new product target is null, and any holder refuses the row.
    if (barcode) {
        if (const CatalogStore::Product *other = lookups.barcodeHolder(catalog, *barcode, target))
            return RowResult::failure("Barcode " + *barcode + " is already attached to " + other->name);
    }

    DemoStore &store = call.store();
    const bool creating = target == nullptr;
    if (creating) {
        CatalogStore::Product product;
        product.id = store.newId("prd_");
        // push_back may move the whole vector, so target is taken from back() only afterwards. The
        // new product is not in the index yet, so it needs no productChanging.
        catalog.products.push_back(product);
        target = &catalog.products.back();
    } else {
        // Has to come before the assignments below: the old name, SKU and barcode are the keys to
        // remove, and once overwritten they would leave stale entries behind.
        lookups.productChanging(catalog, *target);
    }
    target->name = *name;
    target->sellingPrice = *sellingPrice;
    if (sku)
        target->sku = sku;
    if (purchasePrice)
        target->purchasePrice = *purchasePrice;
    if (hsnSacCode)
        target->hsnSacCode = hsnSacCode;
    if (category)
        target->categoryId = category;
    if (unit)
        target->unitId = unit;
    if (lowStockThreshold)
        target->lowStockThreshold = lowStockThreshold;
    // An unchanged barcode keeps its record and id; a new id is drawn only for a different value.
    if (barcode && (!target->barcode || target->barcode->value != *barcode))
        target->barcode = CatalogStore::Barcode{store.newId("bc_"), *barcode};
    // Follows the last change to name, SKU and barcode. The stock movement may come after it,
    // since stock is not indexed.
    lookups.productChanged(catalog, *target);
    // The cell gives the stock to end up with, while the movement takes the difference: 12 in
    // stock and a cell of 20 record 8, a cell of 5 records -7, and an equal number records
    // nothing.
    if (stockQty && *stockQty != target->stockQty) {
        catalog.recordMovement(*target, store.newId("stk_"), *stockQty - target->stockQty,
                               creating ? "OPENING_STOCK" : "ADJUSTMENT", creating ? "Opening stock" : "Set by import",
                               call.now());
    }
    return {creating ? Outcome::Created : Outcome::Updated, {}};
}

} // namespace

ImportEntity productImportEntity()
{
    ImportEntity entity;
    entity.module = "products";
    // The keys are the ones importProduct asks for in cells, so a key changed here must change
    // there too. Fields without a kind are checked as a single line of text.
    entity.fields = {
        {"name", "Name", true, TextKind::Name},
        {"sku", "SKU", false},
        {"hsnSacCode", "HSN/SAC code", false},
        {"category", "Category", false},
        {"unit", "Unit", false},
        {"purchasePrice", "Purchase price", false},
        {"sellingPrice", "Selling price", true},
        {"stockQty", "Stock quantity", false},
        {"lowStockThreshold", "Low-stock level", false},
        {"barcode", "Barcode", false},
    };
    // The left side must already be in the reduced form headers are compared in: "Item Name"
    // arrives as "itemname", so an entry with a space or capital would not match. When several
    // columns suggest one field, such as MRP and Price, the first column gets it.
    entity.synonyms = {
        {"item", "name"},           {"itemname", "name"},          {"product", "name"},
        {"productname", "name"},    {"mrp", "sellingPrice"},       {"price", "sellingPrice"},
        {"saleprice", "sellingPrice"}, {"cost", "purchasePrice"},  {"costprice", "purchasePrice"},
        {"qty", "stockQty"},        {"quantity", "stockQty"},      {"stock", "stockQty"},
        {"openingstock", "stockQty"}, {"hsn", "hsnSacCode"},       {"hsncode", "hsnSacCode"},
        {"sac", "hsnSacCode"},      {"hsnsac", "hsnSacCode"},
    };
    entity.importRow = importProduct;
    return entity;
}

} // namespace devbackend
