#include "dev_backend/reports/hsn_sac_routes.h"

#include "dev_backend/server/route_call.h"

#include <cmath>
#include <map>

namespace devbackend {

namespace {

struct HsnSacSums {
    double quantity = 0;
    long long taxable = 0;
    long long cgst = 0;
    long long sgst = 0;
    long long igst = 0;
    long long cess = 0;

    void add(const HsnSacSums &other)
    {
        quantity += other.quantity;
        taxable += other.taxable;
        cgst += other.cgst;
        sgst += other.sgst;
        igst += other.igst;
        cess += other.cess;
    }
    long long tax() const { return cgst + sgst + igst + cess; }
    long long value() const { return taxable + tax(); }
};

double rupees(long long paise)
{
    return static_cast<double>(paise) / 100;
}

Json rowJson(const std::optional<std::string> &code, const HsnSacSums &sums)
{
    return Json{
        {"hsnSacCode", code ? Json(*code) : Json(nullptr)},
        // Quantities are summed as decimals; the nudge keeps binary noise out of the reply.
        {"totalQuantity", std::round(sums.quantity * 1000) / 1000},
        {"taxableAmount", rupees(sums.taxable)},
        {"cgstAmount", rupees(sums.cgst)},
        {"sgstAmount", rupees(sums.sgst)},
        {"igstAmount", rupees(sums.igst)},
        {"cessAmount", rupees(sums.cess)},
        {"totalTax", rupees(sums.tax())},
        {"totalValue", rupees(sums.value())},
    };
}

std::vector<ReportSheet::Cell> sheetRow(ReportSheet::Cell first, ReportSheet::Cell quantity, const HsnSacSums &sums)
{
    return {std::move(first),
            std::move(quantity),
            ReportSheet::money(sums.taxable),
            ReportSheet::money(sums.cgst),
            ReportSheet::money(sums.sgst),
            ReportSheet::money(sums.igst),
            ReportSheet::money(sums.cess),
            ReportSheet::money(sums.tax()),
            ReportSheet::money(sums.value())};
}

} // namespace

ReportOutput hsnSacSummary(const BillStore &bills, const CatalogStore &catalog, LedgerInstant from, LedgerInstant to)
{
    // std::nullopt sorts first in a map; the lines without a code go last, so they are kept apart.
    std::map<std::string, HsnSacSums> byCode;
    std::optional<HsnSacSums> withoutCode;
    for (const GstLedgerLine &line : gstLedger(bills, catalog, from, to)) {
        const HsnSacSums sums{line.quantity,   line.taxablePaise, line.cgstPaise,
                              line.sgstPaise,  line.igstPaise,    line.cessPaise};
        if (line.hsnSacCode)
            byCode[*line.hsnSacCode].add(sums);
        else
            (withoutCode ? *withoutCode : withoutCode.emplace()).add(sums);
    }

    ReportOutput output;
    output.sheet.headers = {"HSN/SAC",   "Quantity", "Taxable Value (₹)", "CGST (₹)",       "SGST (₹)",
                            "IGST (₹)",  "Cess (₹)", "Total Tax (₹)",     "Total Value (₹)"};
    Json rows = Json::array();
    HsnSacSums total;
    const auto addRow = [&](const std::optional<std::string> &code, const HsnSacSums &sums) {
        rows.push_back(rowJson(code, sums));
        output.sheet.rows.push_back(sheetRow(ReportSheet::text(code.value_or("Not set")),
                                             ReportSheet::number(rows.back()["totalQuantity"].get<double>()), sums));
        total.add(sums);
    };
    for (const auto &[code, sums] : byCode)
        addRow(code, sums);
    if (withoutCode)
        addRow(std::nullopt, *withoutCode);
    output.sheet.rows.push_back(sheetRow(ReportSheet::text("Total"), ReportSheet::text(""), total));

    output.reply = Json{
        {"from", isoInstant(from)},
        {"to", isoInstant(to)},
        {"rows", rows},
        {"totalTaxableAmount", rupees(total.taxable)},
        {"totalCgstAmount", rupees(total.cgst)},
        {"totalSgstAmount", rupees(total.sgst)},
        {"totalIgstAmount", rupees(total.igst)},
        {"totalCessAmount", rupees(total.cess)},
        {"totalTax", rupees(total.tax())},
        {"totalValue", rupees(total.value())},
    };
    return output;
}

void registerHsnSacRoutes(RouteTable &routes)
{
    registerDatedReport(routes, "/reports/hsn-sac-summary",
                        RouteAccess::view("reportsGst", "You do not have permission to view GST reports."),
                        [](RouteCall &call, LedgerInstant from, LedgerInstant to) {
                            return hsnSacSummary(call.bills(), call.catalog(), from, to);
                        });
}

} // namespace devbackend
