#include "dev_backend/reports/gstr2_routes.h"

#include "dev_backend/reports/hsn_sac_tally.h"
#include "dev_backend/reports/report_days.h"
#include "dev_backend/server/route_call.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

namespace devbackend {

namespace {

struct Gstr2Sums {
    long long taxable = 0;
    long long cgst = 0;
    long long sgst = 0;
    long long igst = 0;

    void add(const GstPurchaseLedgerLine &line)
    {
        taxable += line.taxablePaise;
        cgst += line.cgstPaise;
        sgst += line.sgstPaise;
        igst += line.igstPaise;
    }
    long long tax() const { return cgst + sgst + igst; }
    long long value() const { return taxable + tax(); }
};

// One purchase from a registered supplier: its lines summed by rate (keyed in thousandths).
struct Gstr2B2bPurchase {
    const GstPurchaseLedgerLine *first = nullptr;
    LedgerInstant instant;
    std::map<long long, std::pair<double, Gstr2Sums>> byRate;
};

// One consolidated row of the purchases from unregistered suppliers.
struct Gstr2UnregisteredGroup {
    double ratePercent = 0;
    Gstr2Sums sums;
    std::set<std::string> purchases;
};

double gstr2Rupees(long long paise)
{
    return static_cast<double>(paise) / 100;
}

bool fromRegisteredSupplier(const GstPurchaseLedgerLine &line)
{
    return line.supplierGstin && !line.supplierGstin->empty();
}

// The sheet's columns: Section, Reference # / HSN/SAC, Date, Supplier, GSTIN / Type, Rate %,
// Entries / Qty, Taxable, CGST, SGST, IGST, Value.
std::vector<ReportSheet::Cell> gstr2SheetRow(std::string section, std::string reference, std::string date,
                                             std::string supplier, std::string kind, std::string rate,
                                             ReportSheet::Cell count, long long taxable, long long cgst,
                                             long long sgst, long long igst, long long value)
{
    return {ReportSheet::text(std::move(section)), ReportSheet::text(std::move(reference)),
            ReportSheet::text(std::move(date)),    ReportSheet::text(std::move(supplier)),
            ReportSheet::text(std::move(kind)),    ReportSheet::text(std::move(rate)),
            std::move(count),                      ReportSheet::money(taxable),
            ReportSheet::money(cgst),              ReportSheet::money(sgst),
            ReportSheet::money(igst),              ReportSheet::money(value)};
}

std::vector<ReportSheet::Cell> gstr2SumsSheetRow(std::string section, std::string reference, std::string date,
                                                 std::string supplier, std::string kind, std::string rate,
                                                 ReportSheet::Cell count, const Gstr2Sums &sums)
{
    return gstr2SheetRow(std::move(section), std::move(reference), std::move(date), std::move(supplier),
                         std::move(kind), std::move(rate), std::move(count), sums.taxable, sums.cgst, sums.sgst,
                         sums.igst, sums.value());
}

Json gstr2Amounts(Json row, const Gstr2Sums &sums, const char *valueKey)
{
    row["taxableAmount"] = gstr2Rupees(sums.taxable);
    row["cgstAmount"] = gstr2Rupees(sums.cgst);
    row["sgstAmount"] = gstr2Rupees(sums.sgst);
    row["igstAmount"] = gstr2Rupees(sums.igst);
    row[valueKey] = gstr2Rupees(sums.value());
    return row;
}

} // namespace

ReportOutput gstr2Report(const PurchaseBook &purchases, const SupplierBook &suppliers, const CatalogStore &catalog,
                         LedgerInstant from, LedgerInstant to)
{
    const std::vector<GstPurchaseLedgerLine> ledger = gstPurchaseLedger(purchases, suppliers, catalog, from, to);
    std::vector<Gstr2B2bPurchase> b2bPurchases;
    std::unordered_map<std::string, std::size_t> b2bIndex;
    std::map<std::pair<bool, long long>, Gstr2UnregisteredGroup> unregistered; // intra-state first, then by rate
    std::set<std::string> unregisteredPurchases;
    HsnSacTally hsn;
    Gstr2Sums total;
    for (const GstPurchaseLedgerLine &line : ledger) {
        const long long rateKey = std::llround(line.ratePercent * 1000);
        total.add(line);
        hsn.add(line.hsnSacCode,
                {line.quantity, line.taxablePaise, line.cgstPaise, line.sgstPaise, line.igstPaise, 0});
        if (fromRegisteredSupplier(line)) {
            const auto [at, added] = b2bIndex.emplace(line.purchaseId, b2bPurchases.size());
            if (added)
                b2bPurchases.push_back({&line, *parseInstant(line.purchaseDate), {}});
            auto &rate = b2bPurchases[at->second].byRate[rateKey];
            rate.first = line.ratePercent;
            rate.second.add(line);
        } else {
            Gstr2UnregisteredGroup &group = unregistered[{line.interstate, rateKey}];
            group.ratePercent = line.ratePercent;
            group.sums.add(line);
            group.purchases.insert(line.purchaseId);
            unregisteredPurchases.insert(line.purchaseId);
        }
    }
    std::stable_sort(b2bPurchases.begin(), b2bPurchases.end(),
                     [](const Gstr2B2bPurchase &a, const Gstr2B2bPurchase &b) { return a.instant < b.instant; });

    ReportOutput output;
    ReportSheet &sheet = output.sheet;
    sheet.headers = {"Section",  "Reference # / HSN/SAC", "Date",     "Supplier", "GSTIN / Type", "Rate %",
                     "Entries / Qty", "Taxable (₹)",      "CGST (₹)", "SGST (₹)", "IGST (₹)",     "Value (₹)"};
    sheet.rows.push_back(gstr2SumsSheetRow("Summary", "", "", "", "", "",
                                           ReportSheet::number(double(b2bPurchases.size()
                                                                      + unregisteredPurchases.size())),
                                           total));

    Json b2bRows = Json::array();
    for (const Gstr2B2bPurchase &purchase : b2bPurchases) {
        const GstPurchaseLedgerLine &line = *purchase.first;
        for (const auto &[key, rate] : purchase.byRate) {
            b2bRows.push_back(gstr2Amounts(
                Json{{"purchaseId", line.purchaseId},
                     {"referenceNumber", line.referenceNumber ? Json(*line.referenceNumber) : Json(nullptr)},
                     {"purchaseDate", line.purchaseDate},
                     {"supplierName", line.supplierName},
                     {"supplierGstin", *line.supplierGstin},
                     {"ratePercent", rate.first}},
                rate.second, "invoiceValue"));
            sheet.rows.push_back(gstr2SumsSheetRow("B2B", line.referenceNumber.value_or("—"),
                                                   istDateText(purchase.instant), line.supplierName,
                                                   *line.supplierGstin, ReportSheet::rateText(rate.first),
                                                   ReportSheet::text(""), rate.second));
        }
    }

    Json unregisteredRows = Json::array();
    for (const auto &[key, group] : unregistered) {
        const bool interstate = key.first;
        unregisteredRows.push_back(gstr2Amounts(Json{{"isInterstate", interstate},
                                                     {"ratePercent", group.ratePercent},
                                                     {"entryCount", group.purchases.size()}},
                                                group.sums, "totalValue"));
        sheet.rows.push_back(gstr2SumsSheetRow("Unregistered", "", "", "", interstate ? "Inter-state" : "Intra-state",
                                               ReportSheet::rateText(group.ratePercent),
                                               ReportSheet::number(double(group.purchases.size())), group.sums));
    }

    Json hsnRows = Json::array();
    for (const auto &[code, sums] : hsn.rows()) {
        hsnRows.push_back(HsnSacTally::rowJson(code, sums, false));
        sheet.rows.push_back(gstr2SheetRow("HSN/SAC", code.value_or("Not set"), "", "", "", "",
                                           ReportSheet::number(sums.roundedQuantity()), sums.taxable, sums.cgst,
                                           sums.sgst, sums.igst, sums.value()));
    }

    output.reply = Json{{"from", isoInstant(from)},
                        {"to", isoInstant(to)},
                        {"b2b", std::move(b2bRows)},
                        {"unregistered", std::move(unregisteredRows)},
                        {"hsnSac", std::move(hsnRows)},
                        {"summary", Json{{"b2bEntryCount", b2bPurchases.size()},
                                         {"unregisteredEntryCount", unregisteredPurchases.size()},
                                         {"taxableAmount", gstr2Rupees(total.taxable)},
                                         {"cgstAmount", gstr2Rupees(total.cgst)},
                                         {"sgstAmount", gstr2Rupees(total.sgst)},
                                         {"igstAmount", gstr2Rupees(total.igst)},
                                         {"totalTax", gstr2Rupees(total.tax())},
                                         {"totalValue", gstr2Rupees(total.value())}}}};
    return output;
}

void registerGstr2Routes(RouteTable &routes)
{
    registerDatedReport(routes, "/reports/gstr2",
                        RouteAccess::view("reportsGst", "You do not have permission to view GST reports."),
                        [](RouteCall &call, LedgerInstant from, LedgerInstant to) {
                            return gstr2Report(call.purchases(), call.suppliers(), call.catalog(), from, to);
                        });
}

} // namespace devbackend
