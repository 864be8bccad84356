#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace devbackend {

// One store's catalogue: products with their stock ledger, units, the category tree, the tax
// groups the products point at and the GST rules that price their lines.
struct CatalogStore {
    struct Barcode {
        std::string id;
        std::string value;
    };
    struct Product {
        std::string id;
        std::string name;
        std::optional<std::string> sku;
        std::optional<std::string> hsnSacCode;
        std::optional<std::string> categoryId;
        std::optional<std::string> unitId;
        std::optional<std::string> taxGroupId;
        std::optional<Barcode> barcode;
        double purchasePrice = 0;
        double sellingPrice = 0;
        double stockQty = 0;
        std::optional<double> lowStockThreshold;
        bool isActive = true;

        bool isLowStock() const { return lowStockThreshold && stockQty <= *lowStockThreshold; }
        bool isNegativeStock() const { return stockQty < 0; }
    };
    struct LedgerEntry {
        std::string id;
        std::string productId;
        double change = 0;
        double resultingQty = 0;
        std::string reason; // OPENING_STOCK, PURCHASE, SALE, ADJUSTMENT
        std::optional<std::string> note;
        std::string createdAt; // ISO 8601, UTC

        // The note as a member reads it: a purchase's, or its return's, names the supplier, which
        // only a member who may see purchases reads.
        std::optional<std::string> noteAsSeen(bool seesPurchases) const;
    };
    struct Unit {
        std::string id;
        std::string name; // lower case
    };
    struct Category {
        std::string id;
        std::string name;
        std::string parentId; // empty at the top level
    };
    // A barcode record: free, or held by the product it names (whose barcode member mirrors it).
    struct StoredBarcode {
        std::string id;
        std::string value;
        std::optional<std::string> productId;
        std::string createdAt; // ISO 8601, UTC
    };
    struct TaxGroup {
        std::string id;
        std::string name;
        double cessRate = 0; // percent, on top of the GST rate
    };
    // A GST rule: scope STORE_DEFAULT, CATEGORY (categoryId), PRODUCT (productId) or GROUP
    // (taxGroupId), each target holding at most one rule and the store one default.
    struct TaxRule {
        std::string id;
        std::string scope;
        std::optional<std::string> categoryId;
        std::optional<std::string> productId;
        std::optional<std::string> taxGroupId;
        std::optional<std::string> name;
        double cgstPercent = 0;
        double sgstPercent = 0;
        double igstPercent = 0;
    };

    std::vector<Product> products;
    std::vector<LedgerEntry> ledger; // oldest first
    std::vector<Unit> units;
    std::vector<Category> categories;
    std::vector<TaxGroup> taxGroups;
    std::vector<TaxRule> taxRules; // in creation order
    std::vector<StoredBarcode> barcodes; // in creation order

    Product *product(const std::string &id);
    const Product *product(const std::string &id) const;
    const Category *category(const std::string &id) const;
    const Unit *unit(const std::string &id) const;
    const TaxGroup *taxGroup(const std::string &id) const;
    // The rule that prices the product's lines, most specific first: its override, a rule of its
    // category (or the nearest parent category with one), of its tax group, the store default;
    // nullptr when none applies (the line carries no GST).
    const TaxRule *taxRuleFor(const Product &product) const;
    // The whole GST rate of that rule (its IGST), 0 without one.
    double gstRateOf(const Product &product) const;
    // The id and the ids of its sub-categories, at any depth.
    std::vector<std::string> withDescendants(const std::string &categoryId) const;
    // A document's stock movement by product, signed: above zero goods came in.
    using StockByProduct = std::map<std::string, double>;
    // Moves each product's stock by the difference between what a document moved before and what
    // it moves now, one row for each product that changes: reason when the document now moves more
    // its own way (sign +1 in, -1 out), reversalReason when less; a deletion (after empty) takes
    // everything back.
    void postDifference(const StockByProduct &before, const StockByProduct &after, const std::string &reason,
                        const std::string &reversalReason, int sign, const std::optional<std::string> &note,
                        const std::string &entryId, const std::string &createdAt);
    // Whether a row counts as goods in: by its sign, but a reversal counts on the side of what it
    // takes back (as less of it).
    static bool countsAsIn(const LedgerEntry &entry);

    // Puts the movements in date order (equal dates as they were) and works each one's resulting
    // quantity out again in that order; the stock of the products stays.
    void orderLedgerByDate();
    // Appends a movement that moves the product's stock by change.
    void recordMovement(Product &product, std::string entryId, double change, std::string reason,
                        std::optional<std::string> note, std::string createdAt);

    StoredBarcode *storedBarcode(const std::string &id);
    // Empty when value may become a barcode (printable Latin-1, at most 80 characters, held by no
    // other barcode than selfId), else the reason it may not.
    std::string barcodeValueError(const std::string &value, const std::string &selfId) const;
    // A 13-digit value no barcode holds yet.
    std::string generatedBarcodeValue(long seed) const;
    // Links a free barcode to a product without one.
    void linkBarcode(StoredBarcode &barcode, Product &product);
    // Makes the product's barcode free again; nothing when it has none.
    void unlinkBarcode(Product &product);

    // Sharma General Store's catalogue: forty products over every GST rate in a two-level tree.
    static CatalogStore demo();
    // The units every store starts with, the demo store's: pcs, kg, litre, box and pack.
    static std::vector<Unit> startingUnits();
};

// An instant as the REST families write it: "2024-03-31T20:00:00.000Z".
std::string isoInstant(std::chrono::system_clock::time_point instant);
std::string toLowerAscii(std::string text);
std::string trimSpaces(const std::string &text);

} // namespace devbackend
