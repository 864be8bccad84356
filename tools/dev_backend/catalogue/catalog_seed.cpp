#include "dev_backend/catalogue/catalog_store.h"

#include <cstdio>
#include <utility>

namespace devbackend {

namespace {

struct SeedProduct {
    const char *name;
    const char *sku;     // "" for none
    const char *hsnSac;  // "" for none
    const char *category;
    const char *unit;
    const char *taxGroup;
    double purchasePrice;
    double sellingPrice;
    double stockQty;
    double lowStockThreshold; // below 0: none
    bool isActive;
    const char *barcode; // "" for none
    int movements;       // ledger rows, 1 (opening only) to 5
};

// Forty products of a neighbourhood store in Pune. Four run low (Toor Dal, turmeric, paneer,
// Good Day), two are below zero (mustard oil; Dettol, also inactive), camphor is inactive too.
const SeedProduct seedProducts[] = {
    {"Aashirvaad Atta 5kg", "AAS-ATTA-5", "1101", "cat_staples", "unit_pack", "tg_0", 215, 245, 24, 5, true, "8901725133016", 4},
    {"India Gate Basmati Rice 1kg", "IG-BAS-1", "1006", "cat_staples", "unit_pack", "tg_5", 120, 145, 30, 10, true, "8906010500016", 3},
    {"Sona Masoori Rice (loose)", "", "1006", "cat_staples", "unit_kg", "tg_0", 48, 58, 82.5, 20, true, "", 5},
    {"Tata Salt 1kg", "TATA-SALT-1", "2501", "cat_staples", "unit_pack", "tg_0", 22, 28, 60, 15, true, "8904043901015", 2},
    {"Toor Dal", "TOOR-DAL", "0713", "cat_staples", "unit_kg", "tg_0", 130, 155, 2.5, 5, true, "", 3},
    {"Madhur Sugar 1kg", "MAD-SUG-1", "1701", "cat_staples", "unit_pack", "tg_5", 44, 52, 40, 10, true, "8906001200017", 4},
    {"MDH Garam Masala 100g", "MDH-GM-100", "0910", "cat_spices", "unit_pcs", "tg_5", 72, 86, 18, 5, true, "8902167000157", 2},
    {"Everest Turmeric Powder 200g", "EV-TUR-200", "0910", "cat_spices", "unit_pcs", "tg_5", 58, 68, 3, 5, true, "8901786011015", 3},
    {"हल्दी पाउडर (खुला)", "", "0910", "cat_spices", "unit_kg", "tg_5", 160, 200, 4.75, -1, true, "", 2},
    {"Catch Red Chilli Powder 100g", "CATCH-RC-100", "0904", "cat_spices", "unit_pcs", "tg_5", 38, 45, 22, -1, true, "8901254000011", 3},
    {"Fortune Sunflower Oil 1L", "FORT-SUN-1", "1512", "cat_oils", "unit_litre", "tg_5", 135, 155, 36, 8, true, "8906007280018", 5},
    {"Amul Ghee 1L", "AMUL-GHEE-1", "0405", "cat_oils", "unit_litre", "tg_12", 560, 620, 12, 4, true, "8901262030015", 3},
    {"Dhara Mustard Oil 1L", "DHARA-MUS-1", "1514", "cat_oils", "unit_litre", "tg_5", 150, 175, -2, -1, true, "8901499000015", 4},
    {"Amul Butter 500g", "AMUL-BUT-500", "0405", "cat_dairy", "unit_pcs", "tg_12", 245, 275, 9, -1, true, "8901262010016", 2},
    {"Amul Taaza Milk 1L", "AMUL-TAAZA-1", "0401", "cat_dairy", "unit_pack", "tg_0", 62, 68, 40, 10, true, "8901262150010", 5},
    {"Farm Eggs (tray of 30)", "", "0407", "cat_dairy", "unit_box", "tg_0", 165, 195, 6, -1, true, "", 1},
    {"Mother Dairy Paneer 200g", "MD-PAN-200", "0406", "cat_dairy", "unit_pcs", "tg_5", 78, 90, 2, 4, true, "8906001020219", 3},
    {"Tata Tea Premium 500g", "TATA-TEA-500", "0902", "cat_beverages", "unit_pack", "tg_5", 240, 280, 20, 5, true, "8901052010018", 4},
    {"Nescafe Classic 50g", "NES-CL-50", "2101", "cat_beverages", "unit_pcs", "tg_18", 155, 180, 14, -1, true, "8901058851014", 2},
    {"Coca-Cola 750ml", "COKE-750", "2202", "cat_beverages", "unit_pcs", "tg_28", 32, 40, 48, 12, true, "8901764012013", 5},
    {"Thums Up 1.25L", "TU-1250", "2202", "cat_beverages", "unit_pcs", "tg_28", 55, 65, 24, -1, true, "", 3},
    {"Parle-G 800g", "PARLE-G-800", "1905", "cat_biscuits", "unit_pack", "tg_18", 80, 95, 35, 10, true, "8901719101014", 4},
    {"Britannia Good Day 200g", "BRIT-GD-200", "1905", "cat_biscuits", "unit_pack", "tg_18", 30, 35, 0, 6, true, "8901063092010", 3},
    {"Haldiram's Aloo Bhujia 400g", "HAL-AB-400", "2106", "cat_namkeen", "unit_pack", "tg_12", 90, 105, 16, -1, true, "8904004400015", 2},
    {"Bikaji Bhujia 1kg", "BIKAJI-1", "2106", "cat_namkeen", "unit_pack", "tg_12", 210, 240, 7, -1, true, "", 3},
    {"Mixture Namkeen (loose)", "", "2106", "cat_namkeen", "unit_kg", "tg_5", 140, 180, 5.5, -1, true, "", 1},
    {"Lux Soap 100g (pack of 4)", "LUX-4", "3401", "cat_soaps", "unit_pack", "tg_18", 140, 160, 25, -1, true, "8901030704013", 4},
    {"Clinic Plus Shampoo 340ml", "CP-340", "3305", "cat_soaps", "unit_pcs", "tg_18", 170, 199, 11, -1, true, "8901030759013", 2},
    {"Dettol Soap 125g", "DET-125", "3401", "cat_soaps", "unit_pcs", "tg_18", 40, 48, -1, -1, false, "8901396393012", 3},
    {"Colgate Strong Teeth 200g", "COL-ST-200", "3306", "cat_oral", "unit_pcs", "tg_18", 95, 112, 30, 8, true, "8901314010018", 4},
    {"Surf Excel Easy Wash 1kg", "SURF-1", "3402", "cat_cleaning", "unit_pack", "tg_18", 115, 135, 20, 5, true, "8901030615012", 3},
    {"Vim Dishwash Bar 300g", "VIM-300", "3402", "cat_cleaning", "unit_pcs", "tg_18", 25, 30, 45, -1, true, "", 2},
    {"Harpic Toilet Cleaner 500ml", "HARPIC-500", "3402", "cat_cleaning", "unit_pcs", "tg_18", 88, 102, 15, -1, true, "8901396111012", 3},
    {"Classmate Notebook 172 pages", "CM-NB-172", "4820", "cat_stationery", "unit_pcs", "tg_12", 42, 55, 60, -1, true, "", 5},
    {"Reynolds Ball Pen (box of 10)", "REY-BP-10", "9608", "cat_stationery", "unit_box", "tg_18", 45, 60, 12, -1, true, "", 1},
    {"Silver Coin 10g", "SILV-10", "7106", "cat_puja", "unit_pcs", "tg_3", 900, 980, 5, -1, true, "", 2},
    {"Silver Puja Diya", "SILV-DIYA", "7114", "cat_puja", "unit_pcs", "tg_3", 1450, 1600, 2, -1, true, "", 2},
    {"Pukhraj Stone (uncut)", "RATNA-PUK", "7103", "cat_puja", "unit_pcs", "tg_0_25", 2500, 3100, 3, -1, true, "", 2},
    {"Neelam Stone (uncut)", "RATNA-NEE", "7103", "cat_puja", "unit_pcs", "tg_0_25", 3200, 3900, 1, -1, true, "", 2},
    {"Camphor Tablets (pack of 50)", "", "2914", "cat_puja", "unit_pack", "tg_18", 40, 50, 25, -1, false, "", 3},
};

std::optional<std::string> text(const char *value)
{
    return *value ? std::optional<std::string>(value) : std::nullopt;
}

// A seed timestamp: day days after 1 January 2024 at hour:00 UTC.
std::string seedInstant(int day, int hour)
{
    using namespace std::chrono;
    return isoInstant(sys_days(year(2024) / January / 1) + days(day) + hours(hour));
}

// Rows ending at the product's stock: an opening row, purchases and a damage, the last a sale.
void seedLedger(CatalogStore &catalog, CatalogStore::Product &product, const SeedProduct &seed, int index)
{
    const double finalStock = product.stockQty;
    product.stockQty = 0;
    const auto rowId = [&](int row) {
        char id[24];
        std::snprintf(id, sizeof id, "stk_%d_%d", index + 1, row + 1);
        return std::string(id);
    };
    if (seed.movements == 1) {
        catalog.recordMovement(product, rowId(0), finalStock, "OPENING_STOCK", "Opening stock", seedInstant(index % 20, 5));
        return;
    }
    const double opening = (finalStock > 0 ? finalStock : 0) + 10 + index % 5;
    catalog.recordMovement(product, rowId(0), opening, "OPENING_STOCK", "Opening stock", seedInstant(index % 20, 5));
    int row = 1;
    if (seed.movements >= 3)
        catalog.recordMovement(product, rowId(row++), 12, "PURCHASE", std::nullopt, seedInstant(30 + index % 10, 6));
    if (seed.movements >= 4)
        catalog.recordMovement(product, rowId(row++), -1, "ADJUSTMENT", "Damaged in transit", seedInstant(50 + index % 7, 7));
    if (seed.movements >= 5)
        catalog.recordMovement(product, rowId(row++), 6, "PURCHASE", std::nullopt, seedInstant(70 + index % 9, 8));
    // The first product's sale falls at 20:00 UTC on 31 March, already 1 April in India.
    const std::string saleTime = index == 0 ? seedInstant(90, 20) : seedInstant(95 + index % 30, 9);
    catalog.recordMovement(product, rowId(row), finalStock - product.stockQty, "SALE", std::nullopt, saleTime);
}

// Every product's barcode, then free ones: printed rolls not yet stuck on anything, and one left
// over from an older system whose value Code 128 cannot carry.
void seedBarcodes(CatalogStore &catalog)
{
    const std::string seededAt = "2024-03-01T04:30:00.000Z";
    for (CatalogStore::Product &product : catalog.products) {
        if (product.barcode)
            catalog.barcodes.push_back({product.barcode->id, product.barcode->value, product.id, seededAt});
    }
    const char *freeValues[] = {
        "8901030875014", "8901030875021", "8901030875038", "8901030875045", "8906002470019", "8906002470026",
        "SHARMA-0001", "SHARMA-0002", "SHARMA-0003", "LOOSE-TEA-250G", "RACK-B3", "GIFT-HAMPER-A",
    };
    int n = 1;
    for (const char *value : freeValues)
        catalog.barcodes.push_back({"bc_free_" + std::to_string(n++), value, std::nullopt, "2024-03-02T05:00:00.000Z"});
    catalog.barcodes.push_back({"bc_legacy_1", "हल्दी-001", std::nullopt, "2024-03-03T06:00:00.000Z"});
}

// The store default, one rule per tax group (half the rate each to CGST and SGST, all of it to
// IGST), a labelled rule on the biscuits and an override on the ghee, both at the rate their group
// gives, so the seeded bills and reports read the same whichever rule prices them.
void seedTaxRules(CatalogStore &catalog)
{
    const auto rule = [&catalog](std::string scope, std::optional<std::string> name, double rate) -> CatalogStore::TaxRule & {
        CatalogStore::TaxRule added;
        added.id = "tr_" + std::to_string(catalog.taxRules.size() + 1);
        added.scope = std::move(scope);
        added.name = std::move(name);
        added.cgstPercent = rate / 2;
        added.sgstPercent = rate / 2;
        added.igstPercent = rate;
        return catalog.taxRules.emplace_back(std::move(added));
    };
    rule("STORE_DEFAULT", std::nullopt, 18);
    const std::pair<const char *, double> groupRates[] = {{"tg_0", 0},   {"tg_0_25", 0.25}, {"tg_3", 3}, {"tg_5", 5},
                                                          {"tg_12", 12}, {"tg_18", 18},     {"tg_28", 28}};
    for (const auto &[group, rate] : groupRates)
        rule("GROUP", std::nullopt, rate).taxGroupId = group;
    rule("CATEGORY", "GST 18", 18).categoryId = "cat_biscuits";
    rule("PRODUCT", std::nullopt, 12).productId = "prd_12";
}

} // namespace

std::vector<CatalogStore::Unit> CatalogStore::startingUnits()
{
    return {
        {"unit_pcs", "pcs"}, {"unit_kg", "kg"}, {"unit_litre", "litre"}, {"unit_box", "box"}, {"unit_pack", "pack"},
    };
}

CatalogStore CatalogStore::demo()
{
    CatalogStore catalog;
    catalog.taxGroups = {
        {"tg_0", "GST 0%"},   {"tg_0_25", "GST 0.25%"}, {"tg_3", "GST 3%"},         {"tg_5", "GST 5%"},
        {"tg_12", "GST 12%"}, {"tg_18", "GST 18%"},     {"tg_28", "GST 28%", 12},
    };
    seedTaxRules(catalog);
    catalog.units = startingUnits();
    catalog.categories = {
        {"cat_groceries", "Groceries", ""},
        {"cat_staples", "Staples", "cat_groceries"},
        {"cat_spices", "Spices", "cat_groceries"},
        {"cat_oils", "Oils & Ghee", "cat_groceries"},
        {"cat_dairy_bev", "Dairy & Beverages", ""},
        {"cat_dairy", "Dairy", "cat_dairy_bev"},
        {"cat_beverages", "Beverages", "cat_dairy_bev"},
        {"cat_snacks", "Snacks", ""},
        {"cat_biscuits", "Biscuits", "cat_snacks"},
        {"cat_namkeen", "Namkeen", "cat_snacks"},
        {"cat_personal", "Personal Care", ""},
        {"cat_soaps", "Soaps & Shampoo", "cat_personal"},
        {"cat_oral", "Oral Care", "cat_personal"},
        {"cat_household", "Household", ""},
        {"cat_cleaning", "Cleaning", "cat_household"},
        {"cat_stationery", "Stationery", "cat_household"},
        {"cat_puja", "Puja Items", "cat_household"},
        {"cat_frozen", "Frozen Foods", ""},
    };
    int index = 0;
    for (const SeedProduct &seed : seedProducts) {
        Product product;
        char id[16];
        std::snprintf(id, sizeof id, "prd_%d", index + 1);
        product.id = id;
        product.name = seed.name;
        product.sku = text(seed.sku);
        product.hsnSacCode = text(seed.hsnSac);
        product.categoryId = seed.category;
        product.unitId = seed.unit;
        product.taxGroupId = seed.taxGroup;
        if (*seed.barcode)
            product.barcode = Barcode{"bc_" + std::to_string(index + 1), seed.barcode};
        product.purchasePrice = seed.purchasePrice;
        product.sellingPrice = seed.sellingPrice;
        product.stockQty = seed.stockQty;
        if (seed.lowStockThreshold >= 0)
            product.lowStockThreshold = seed.lowStockThreshold;
        product.isActive = seed.isActive;
        catalog.products.push_back(product);
        seedLedger(catalog, catalog.products.back(), seed, index);
        ++index;
    }
    seedBarcodes(catalog);
    return catalog;
}

} // namespace devbackend
