#include "dev_backend/reports/gst_ledger.h"

#include "dev_backend/billing/bill_pricing.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace devbackend {

namespace {

long long paiseOf(const Json &record, const char *key)
{
    const auto it = record.find(key);
    return it != record.end() && it->is_number() ? std::llround(it->get<double>() * 100) : 0;
}

double numberOf(const Json &record, const char *key)
{
    const auto it = record.find(key);
    return it != record.end() && it->is_number() ? it->get<double>() : 0;
}

std::optional<std::string> textOf(const Json &record, const char *key)
{
    const auto it = record.find(key);
    if (it == record.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

std::optional<std::string> hsnCodeOf(const CatalogStore &catalog, const std::optional<std::string> &productId)
{
    for (const CatalogStore::Product &product : catalog.products) {
        if (productId && product.id == *productId)
            return product.hsnSacCode && !product.hsnSacCode->empty() ? product.hsnSacCode : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::vector<GstPurchaseLedgerLine> gstPurchaseLedger(const PurchaseBook &purchases,
                                                     const CatalogStore &catalog, LedgerInstant from,
                                                     LedgerInstant to)
{
    std::vector<GstPurchaseLedgerLine> ledger;
    for (const Json &purchase : purchases.purchases) {
        const std::optional<std::string> purchaseDate = textOf(purchase, "purchaseDate");
        const auto instant = purchaseDate ? parseInstant(*purchaseDate) : std::nullopt;
        if (!instant || *instant < from || *instant > to)
            continue;
        const auto items = purchase.find("items");
        if (items == purchase.end() || !items->is_array())
            continue;
        for (const Json &item : *items) {
            ledger.push_back(GstPurchaseLedgerLine{
                .purchaseId = textOf(purchase, "id").value_or(""),
                .productId = textOf(item, "productId"),
                .referenceNumber = textOf(purchase, "referenceNumber"),
                .purchaseDate = *purchaseDate,
                .supplierName = textOf(purchase, "supplierName").value_or(""),
                .supplierGstin = textOf(purchase, "supplierGstin"),
                .hsnSacCode = hsnCodeOf(catalog, textOf(item, "productId")),
                .quantity = numberOf(item, "quantity"),
                .ratePercent = numberOf(item, "cgstPercent") + numberOf(item, "sgstPercent")
                               + numberOf(item, "igstPercent"),
                .interstate = numberOf(item, "igstPercent") > 0 || paiseOf(item, "igstAmount") != 0,
                .taxablePaise = paiseOf(item, "lineTotal"),
                .cgstPaise = paiseOf(item, "cgstAmount"),
                .sgstPaise = paiseOf(item, "sgstAmount"),
                .igstPaise = paiseOf(item, "igstAmount"),
                .purchaseTotalPaise = paiseOf(purchase, "grandTotal"),
            });
        }
    }
    return ledger;
}

std::vector<GstLedgerLine> billLedger(const BillStore &bills, const CatalogStore &catalog, LedgerInstant from,
                                      LedgerInstant to)
{
    std::vector<GstLedgerLine> ledger;
    for (const BillStore::Document &document : bills.documents) {
        const Json &bill = document.record;
        if (document.family != "bills")
            continue;
        const std::optional<std::string> billDate = textOf(bill, "billDate");
        const auto instant = billDate ? parseInstant(*billDate) : std::nullopt;
        if (!instant || *instant < from || *instant > to)
            continue;
        const auto items = bill.find("items");
        if (items == bill.end() || !items->is_array())
            continue;
        std::vector<double> lineTotals;
        for (const Json &item : *items)
            lineTotals.push_back(numberOf(item, "lineTotal"));
        const std::vector<double> taxables =
            taxableAfterBillDiscount(lineTotals, numberOf(bill, "subtotal"), numberOf(bill, "billDiscountAmount"));
        // The party as issued; a record from before bills kept the GSTIN reads the saved party's.
        const std::optional<std::string> customerId = textOf(bill, "customerId");
        const BillStore::Party *customer = customerId ? bills.party(*customerId) : nullptr;
        const std::optional<std::string> customerGstin =
            bill.contains("customerGstin") ? textOf(bill, "customerGstin") : customer ? customer->gstin : std::nullopt;
        for (std::size_t i = 0; i < items->size(); ++i) {
            const Json &item = (*items)[i];
            ledger.push_back(GstLedgerLine{
                .billId = textOf(bill, "id").value_or(""),
                .taxMode = textOf(bill, "taxMode").value_or("WITH_GST"),
                .productId = textOf(item, "productId"),
                .invoiceNumber = textOf(bill, "invoiceNumber").value_or(""),
                .billDate = *billDate,
                .customerName = textOf(bill, "customerName"),
                .customerGstin = customerGstin,
                .hsnSacCode = hsnCodeOf(catalog, textOf(item, "productId")),
                .quantity = numberOf(item, "quantity"),
                .ratePercent = numberOf(item, "cgstPercent") + numberOf(item, "sgstPercent")
                               + numberOf(item, "igstPercent"),
                .interstate = numberOf(item, "igstPercent") > 0 || paiseOf(item, "igstAmount") != 0,
                .taxablePaise = std::llround(taxables[i] * 100),
                .cgstPaise = paiseOf(item, "cgstAmount"),
                .sgstPaise = paiseOf(item, "sgstAmount"),
                .igstPaise = paiseOf(item, "igstAmount"),
                .cessPaise = paiseOf(item, "cessAmount"),
                .billTotalPaise = paiseOf(bill, "grandTotal"),
            });
        }
    }
    return ledger;
}

std::vector<GstLedgerLine> gstLedger(const BillStore &bills, const CatalogStore &catalog, LedgerInstant from,
                                     LedgerInstant to)
{
    std::vector<GstLedgerLine> ledger = billLedger(bills, catalog, from, to);
    std::erase_if(ledger, [](const GstLedgerLine &line) { return line.taxMode != "WITH_GST"; });
    return ledger;
}

LeftOutBills leftOutBills(const BillStore &bills, const CatalogStore &catalog, LedgerInstant from, LedgerInstant to)
{
    LeftOutBills left;
    std::set<std::string> counted;
    for (const GstLedgerLine &line : billLedger(bills, catalog, from, to)) {
        if (line.taxMode == "WITH_GST")
            continue;
        if (counted.insert(line.billId).second)
            ++left.count;
        left.taxablePaise += line.taxablePaise;
        // The register counts no tax on a reverse-charge bill: the recipient pays it.
        const long long tax = line.cgstPaise + line.sgstPaise + line.igstPaise + line.cessPaise;
        (line.taxMode == "REVERSE_GST" ? left.reverseChargeTaxPaise : left.taxPaise) += tax;
    }
    return left;
}

Json LeftOutBills::json() const
{
    return Json{{"count", count},
                {"taxableValue", static_cast<double>(taxablePaise) / 100},
                {"taxAmount", static_cast<double>(taxPaise) / 100},
                {"reverseChargeTax", static_cast<double>(reverseChargeTaxPaise) / 100}};
}

} // namespace devbackend
