#include "dev_backend/reports/gstr2_routes.h"

#include "dev_backend/reports/gst_return_groups.h"
#include "dev_backend/reports/hsn_sac_tally.h"
#include "dev_backend/reports/report_days.h"
#include "dev_backend/server/route_call.h"

namespace devbackend {

namespace {

using Gstr2Groups = GstReturnGroups<GstPurchaseLedgerLine>;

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
                                             ReportSheet::Cell count, const GstReturnSums &sums)
{
    return {ReportSheet::text(std::move(section)), ReportSheet::text(std::move(reference)),
            ReportSheet::text(std::move(date)),    ReportSheet::text(std::move(supplier)),
            ReportSheet::text(std::move(kind)),    ReportSheet::text(std::move(rate)),
            std::move(count),                      ReportSheet::money(sums.taxable),
            ReportSheet::money(sums.cgst),         ReportSheet::money(sums.sgst),
            ReportSheet::money(sums.igst),         ReportSheet::money(sums.value())};
}

} // namespace

ReportOutput gstr2Report(const ReportBooks &books, LedgerInstant from, LedgerInstant to)
{
    Gstr2Groups groups;
    HsnSacTally hsn;
    for (const GstPurchaseLedgerLine &line : books.ledgers().purchaseLines(from, to)) {
        groups.add(line, line.purchaseId, line.instant, fromRegisteredSupplier(line),
                   line.ratePercent, line.interstate,
                   {line.taxablePaise, line.cgstPaise, line.sgstPaise, line.igstPaise, 0});
        hsn.add(line.hsnSacCode,
                {line.quantity, {line.taxablePaise, line.cgstPaise, line.sgstPaise, line.igstPaise, 0}});
    }
    const std::vector<Gstr2Groups::Document> b2bPurchases = groups.registered();
    const GstReturnSums &total = groups.total();

    ReportOutput output;
    ReportSheet &sheet = output.sheet;
    sheet.headers = {"Section",       "Reference # / HSN/SAC", "Date",     "Supplier", "GSTIN / Type", "Rate %",
                     "Entries / Qty", "Taxable (₹)",           "CGST (₹)", "SGST (₹)", "IGST (₹)",     "Value (₹)"};
    sheet.rows.push_back(gstr2SheetRow("Summary", "", "", "", "", "",
                                       ReportSheet::number(double(b2bPurchases.size() + groups.otherDocumentCount())),
                                       total));

    Json b2bRows = Json::array();
    for (const Gstr2Groups::Document &purchase : b2bPurchases) {
        const GstPurchaseLedgerLine &line = *purchase.first;
        for (const auto &[key, rate] : purchase.byRate) {
            b2bRows.push_back(rate.second.amountsJson(
                Json{{"purchaseId", line.purchaseId},
                     {"referenceNumber", line.referenceNumber ? Json(*line.referenceNumber) : Json(nullptr)},
                     {"purchaseDate", line.purchaseDate},
                     {"supplierName", line.supplierName},
                     {"supplierGstin", *line.supplierGstin},
                     {"ratePercent", rate.first}},
                "invoiceValue", false));
            sheet.rows.push_back(gstr2SheetRow("B2B", std::string(line.referenceNumber.value_or("—")),
                                               istDateText(purchase.instant), std::string(line.supplierName),
                                               std::string(*line.supplierGstin),
                                               ReportSheet::rateText(rate.first), ReportSheet::text(""), rate.second));
        }
    }

    Json unregisteredRows = Json::array();
    for (const auto &[key, group] : groups.others()) {
        const bool interstate = key.first;
        unregisteredRows.push_back(group.sums.amountsJson(Json{{"isInterstate", interstate},
                                                               {"ratePercent", group.ratePercent},
                                                               {"entryCount", group.documents.size()}},
                                                          "totalValue", false));
        sheet.rows.push_back(gstr2SheetRow("Unregistered", "", "", "", interstate ? "Inter-state" : "Intra-state",
                                           ReportSheet::rateText(group.ratePercent),
                                           ReportSheet::number(double(group.documents.size())), group.sums));
    }

    Json hsnRows = Json::array();
    for (const auto &[code, sums] : hsn.rows()) {
        hsnRows.push_back(HsnSacTally::rowJson(code, sums, false));
        sheet.rows.push_back(gstr2SheetRow("HSN/SAC", code.value_or("Not set"), "", "", "", "",
                                           ReportSheet::number(sums.roundedQuantity()), sums.money));
    }

    output.reply = Json{{"from", isoInstant(from)},
                        {"to", isoInstant(to)},
                        {"b2b", std::move(b2bRows)},
                        {"unregistered", std::move(unregisteredRows)},
                        {"hsnSac", std::move(hsnRows)},
                        {"summary", Json{{"b2bEntryCount", b2bPurchases.size()},
                                         {"unregisteredEntryCount", groups.otherDocumentCount()},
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
                        RouteAccess::of("reportsGst"),
                        [](RouteCall &call, LedgerInstant from, LedgerInstant to) {
                            return gstr2Report(ReportBooks::of(call.store(), call.organizationId()), from, to);
                        });
}

} // namespace devbackend
