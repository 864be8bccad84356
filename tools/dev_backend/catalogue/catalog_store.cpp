#include "dev_backend/catalogue/catalog_store.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace devbackend {

CatalogStore::Product *CatalogStore::product(const std::string &id)
{
    const auto it = std::find_if(products.begin(), products.end(), [&](const Product &p) { return p.id == id; });
    return it == products.end() ? nullptr : &*it;
}

const CatalogStore::Product *CatalogStore::product(const std::string &id) const
{
    const auto it = std::find_if(products.begin(), products.end(), [&](const Product &p) { return p.id == id; });
    return it == products.end() ? nullptr : &*it;
}

const CatalogStore::Category *CatalogStore::category(const std::string &id) const
{
    const auto it = std::find_if(categories.begin(), categories.end(), [&](const Category &c) { return c.id == id; });
    return it == categories.end() ? nullptr : &*it;
}

const CatalogStore::Unit *CatalogStore::unit(const std::string &id) const
{
    const auto it = std::find_if(units.begin(), units.end(), [&](const Unit &u) { return u.id == id; });
    return it == units.end() ? nullptr : &*it;
}

const CatalogStore::TaxGroup *CatalogStore::taxGroup(const std::string &id) const
{
    const auto it = std::find_if(taxGroups.begin(), taxGroups.end(), [&](const TaxGroup &g) { return g.id == id; });
    return it == taxGroups.end() ? nullptr : &*it;
}

const CatalogStore::TaxRule *CatalogStore::taxRuleFor(const Product &product) const
{
    const auto ruleOf = [this](const std::string &scope, const auto &target) -> const TaxRule * {
        const auto it = std::find_if(taxRules.begin(), taxRules.end(),
                                     [&](const TaxRule &rule) { return rule.scope == scope && target(rule); });
        return it == taxRules.end() ? nullptr : &*it;
    };
    if (const TaxRule *rule = ruleOf("PRODUCT", [&](const TaxRule &r) { return r.productId == product.id; }))
        return rule;
    // Guarded against a cycle in the tree, which the category routes never make.
    std::optional<std::string> categoryId = product.categoryId;
    for (std::size_t depth = 0; categoryId && depth <= categories.size(); ++depth) {
        if (const TaxRule *rule = ruleOf("CATEGORY", [&](const TaxRule &r) { return r.categoryId == categoryId; }))
            return rule;
        const Category *node = category(*categoryId);
        categoryId = node && !node->parentId.empty() ? std::optional<std::string>(node->parentId) : std::nullopt;
    }
    if (product.taxGroupId) {
        if (const TaxRule *rule = ruleOf("GROUP", [&](const TaxRule &r) { return r.taxGroupId == product.taxGroupId; }))
            return rule;
    }
    return ruleOf("STORE_DEFAULT", [](const TaxRule &) { return true; });
}

double CatalogStore::gstRateOf(const Product &product) const
{
    const TaxRule *rule = taxRuleFor(product);
    return rule ? rule->igstPercent : 0;
}

std::vector<std::string> CatalogStore::withDescendants(const std::string &categoryId) const
{
    std::vector<std::string> ids{categoryId};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        for (const Category &c : categories) {
            if (c.parentId == ids[i])
                ids.push_back(c.id);
        }
    }
    return ids;
}

void CatalogStore::recordMovement(Product &product, std::string entryId, double change, std::string reason,
                                  std::optional<std::string> note, std::string createdAt)
{
    product.stockQty += change;
    ledger.push_back({std::move(entryId), product.id, change, product.stockQty, std::move(reason), std::move(note),
                      std::move(createdAt)});
}

void CatalogStore::postDifference(const StockByProduct &before, const StockByProduct &after, const std::string &reason,
                                  const std::string &reversalReason, int sign, const std::optional<std::string> &note,
                                  const std::string &entryId, const std::string &createdAt)
{
    StockByProduct difference = after;
    for (const auto &[productId, quantity] : before)
        difference[productId] -= quantity;
    int row = 0;
    for (const auto &[productId, quantity] : difference) {
        const long long milli = std::llround(quantity * 1000);
        Product *moved = product(productId);
        if (milli == 0 || !moved)
            continue;
        const bool more = (milli > 0) == (sign > 0);
        recordMovement(*moved, entryId + "_" + std::to_string(++row), static_cast<double>(milli) / 1000,
                       more ? reason : reversalReason, note, createdAt);
    }
}

std::optional<std::string> CatalogStore::LedgerEntry::noteAsSeen(bool seesPurchases) const
{
    return seesPurchases || !reason.starts_with("PURCHASE") ? note : std::nullopt;
}

bool CatalogStore::countsAsIn(const LedgerEntry &entry)
{
    return entry.reason.ends_with("_REVERSAL") ? entry.change < 0 : entry.change > 0;
}

void CatalogStore::orderLedgerByDate()
{
    // ISO 8601 UTC text sorts as time does.
    std::stable_sort(ledger.begin(), ledger.end(),
                     [](const LedgerEntry &a, const LedgerEntry &b) { return a.createdAt < b.createdAt; });
    std::map<std::string, double> running;
    for (LedgerEntry &entry : ledger)
        entry.resultingQty = running[entry.productId] += entry.change;
}

CatalogStore::StoredBarcode *CatalogStore::storedBarcode(const std::string &id)
{
    const auto it = std::find_if(barcodes.begin(), barcodes.end(), [&](const StoredBarcode &b) { return b.id == id; });
    return it == barcodes.end() ? nullptr : &*it;
}

namespace {

// The characters of UTF-8 text as code points, or nothing when the text is not UTF-8.
std::optional<std::vector<unsigned>> codePoints(const std::string &text)
{
    std::vector<unsigned> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= text.size())
            return std::nullopt;
        unsigned point = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            point = (point << 6) | (next & 0x3F);
        }
        points.push_back(point);
        i += extra + 1;
    }
    return points;
}

} // namespace

std::string CatalogStore::barcodeValueError(const std::string &value, const std::string &selfId) const
{
    const auto points = codePoints(value);
    if (!points || points->empty())
        return "Enter a barcode value";
    if (points->size() > 80)
        return "A barcode value can have at most 80 characters";
    for (unsigned point : *points) {
        if (point < 0x20 || (point >= 0x7F && point < 0xA0) || point > 0xFF)
            return "A barcode value can hold only printable Latin-1 characters";
    }
    for (const StoredBarcode &b : barcodes) {
        if (b.id != selfId && b.value == value)
            return "Barcode " + value + " already exists";
    }
    return {};
}

std::string CatalogStore::generatedBarcodeValue(long seed) const
{
    for (long n = seed;; ++n) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "29%011ld", (n * 7919) % 100000000000L);
        if (barcodeValueError(digits, {}).empty())
            return digits;
    }
}

void CatalogStore::linkBarcode(StoredBarcode &barcode, Product &product)
{
    barcode.productId = product.id;
    product.barcode = Barcode{barcode.id, barcode.value};
}

void CatalogStore::unlinkBarcode(Product &product)
{
    if (!product.barcode)
        return;
    if (StoredBarcode *stored = storedBarcode(product.barcode->id))
        stored->productId.reset();
    product.barcode.reset();
}

std::string isoInstant(std::chrono::system_clock::time_point instant)
{
    using namespace std::chrono;
    const auto millis = duration_cast<milliseconds>(instant.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(millis % 1000));
    return std::string(text) + fraction;
}

std::string toLowerAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string trimSpaces(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace devbackend
