#include "dev_backend/parties_and_accounts/supplier_statement_seed.h"

#include <cmath>

namespace devbackend {

namespace {

// Goods without GST, so the seed's totals are plain to check.
Json item(const char *productId, double quantity, CatalogStore &catalog)
{
    return Json{{"productId", productId},
                {"quantity", quantity},
                {"purchaseRate", catalog.product(productId)->purchasePrice},
                {"cgstPercent", 0},
                {"sgstPercent", 0},
                {"igstPercent", 0}};
}

// Saves a purchase from a saved supplier; paidShare of its total (rounded down to the rupee)
// goes out of the cash account with it.
void save(PurchaseBook &book, const PurchaseReach &reach, const char *supplierId, const std::string &reference,
          const std::string &date, Json items, double paidShare)
{
    Json body{{"supplierId", supplierId},
              {"supplierName", reach.suppliers.supplier(supplierId)->name},
              {"referenceNumber", reference},
              {"purchaseDate", date},
              {"items", items}};
    if (paidShare > 0) {
        const double grand = PurchaseBook::previewOf(items, reach.catalog)["grandTotal"].get<double>();
        body["payments"] = Json::array({Json{{"accountId", "acc_cash"}, {"amount", std::floor(grand * paidShare)}}});
    }
    book.add(book.priced(body, reach, date), reach, date);
}

} // namespace

void seedSupplierStatements(PurchaseBook &book, const PurchaseReach &reach)
{
    CatalogStore &c = reach.catalog;
    save(book, reach, "sup_1", "DW-2231", "2026-09-05T05:00:00.000Z",
         Json::array({item("prd_1", 30, c), item("prd_2", 20, c)}), 0.25);
    save(book, reach, "sup_1", "DW-2307", "2026-09-26T05:30:00.000Z", Json::array({item("prd_3", 100, c)}), 0);
    save(book, reach, "sup_1", "DW-2388", "2026-10-10T06:00:00.000Z",
         Json::array({item("prd_1", 40, c), item("prd_4", 60, c)}), 0.5);
    save(book, reach, "sup_1", "DW-2452", "2026-10-30T04:45:00.000Z", Json::array({item("prd_6", 50, c)}), 0);
    save(book, reach, "sup_1", "DW-2519", "2026-11-25T05:15:00.000Z",
         Json::array({item("prd_1", 25, c), item("prd_3", 50, c)}), 0);

    for (int week = 0; week < 46; ++week) {
        using namespace std::chrono;
        // One order came in late in the evening: the next day in India.
        const hours hour(week == 20 ? 20 : 5);
        const std::string date = isoInstant(sys_days(year(2025) / December / 1) + weeks(week) + hour);
        save(book, reach, "sup_2", "MP-" + std::to_string(501 + week), date,
             Json::array({item("prd_4", 10 + week % 5, c)}), week % 2 == 0 ? 0.25 : 0);
    }
}

} // namespace devbackend
