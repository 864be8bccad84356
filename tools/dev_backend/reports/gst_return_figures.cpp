#include "dev_backend/reports/gst_return_figures.h"

#include <cmath>
#include <set>

namespace devbackend {

namespace {

using GstReturnJson = nlohmann::ordered_json;

GstReturnJson gstReturnHeadJson(long long collected, long long paid)
{
    return GstReturnJson{{"collected", gstReturnRupees(collected)},
                         {"paid", gstReturnRupees(paid)},
                         {"netPayable", gstReturnRupees(collected - paid)}};
}

long long returnPaise(const GstReturnJson &line, const char *key)
{
    const auto it = line.find(key);
    return it != line.end() && it->is_number() ? std::llround(it->get<double>() * 100) : 0;
}

bool hasSupplierGstin(const GstReturnJson &purchase)
{
    const auto gstin = purchase.find("supplierGstin");
    return gstin != purchase.end() && gstin->is_string() && !gstin->get<std::string>().empty();
}

} // namespace

double gstReturnRupees(long long paise)
{
    return static_cast<double>(paise) / 100;
}

GstReturnFigures GstReturnFigures::of(const BillStore &bills, const CatalogStore &catalog,
                                      const PurchaseBook &purchases, const PurchaseReturnBook &purchaseReturns,
                                      LedgerInstant from, LedgerInstant to)
{
    GstReturnFigures figures;
    for (const GstLedgerLine &line : gstLedger(bills, catalog, from, to)) {
        if (line.ratePercent > 0)
            figures.outwardTaxable += line.taxablePaise;
        else
            figures.nilRatedTaxable += line.taxablePaise;
        figures.outwardTax.igst += line.igstPaise;
        figures.outwardTax.cgst += line.cgstPaise;
        figures.outwardTax.sgst += line.sgstPaise;
        figures.outwardTax.cess += line.cessPaise;
    }
    for (const GstPurchaseLedgerLine &line : gstPurchaseLedger(purchases, catalog, from, to)) {
        // Tax paid to a supplier without a GSTIN is no input tax credit.
        if (!line.supplierGstin || line.supplierGstin->empty())
            continue;
        figures.credit.igst += line.igstPaise;
        figures.credit.cgst += line.cgstPaise;
        figures.credit.sgst += line.sgstPaise;
    }
    // Goods sent back take their credit with them, in the period of the return.
    std::set<std::string> creditedPurchases;
    for (const GstReturnJson &purchase : purchases.purchases) {
        if (hasSupplierGstin(purchase))
            creditedPurchases.insert(purchase["id"].get<std::string>());
    }
    for (const GstReturnJson &returned : purchaseReturns.returns) {
        const auto at = returned["createdAt"].is_string() ? parseInstant(returned["createdAt"].get<std::string>())
                                                          : std::nullopt;
        if (!at || *at < from || *at > to || !creditedPurchases.contains(returned["purchaseId"].get<std::string>()))
            continue;
        for (const Json &line : returned["items"]) {
            figures.credit.igst -= returnPaise(line, "igstAmount");
            figures.credit.cgst -= returnPaise(line, "cgstAmount");
            figures.credit.sgst -= returnPaise(line, "sgstAmount");
        }
    }
    figures.leftOut = leftOutBills(bills, catalog, from, to);
    return figures;
}

nlohmann::ordered_json GstReturnFigures::itcJson() const
{
    return GstReturnJson{{"igstAmount", gstReturnRupees(credit.igst)},
                         {"cgstAmount", gstReturnRupees(credit.cgst)},
                         {"sgstAmount", gstReturnRupees(credit.sgst)},
                         {"cessAmount", gstReturnRupees(credit.cess)},
                         {"totalItc", gstReturnRupees(credit.total())}};
}

nlohmann::ordered_json GstReturnFigures::headsJson() const
{
    return GstReturnJson{{"igst", gstReturnHeadJson(outwardTax.igst, credit.igst)},
                         {"cgst", gstReturnHeadJson(outwardTax.cgst, credit.cgst)},
                         {"sgst", gstReturnHeadJson(outwardTax.sgst, credit.sgst)},
                         {"cess", gstReturnHeadJson(outwardTax.cess, credit.cess)}};
}

std::vector<ReportSheet::Cell> GstReturnFigures::sheetRow(const char *table, std::string particulars,
                                                          std::optional<long long> taxable, const Heads &heads)
{
    return {ReportSheet::text(table),
            ReportSheet::text(std::move(particulars)),
            taxable ? ReportSheet::money(*taxable) : ReportSheet::text(""),
            ReportSheet::money(heads.igst),
            ReportSheet::money(heads.cgst),
            ReportSheet::money(heads.sgst),
            ReportSheet::money(heads.cess),
            ReportSheet::money(heads.total())};
}

ReportSheet GstReturnFigures::sheet(const Tables &tables) const
{
    const Heads net{outwardTax.igst - credit.igst, outwardTax.cgst - credit.cgst, outwardTax.sgst - credit.sgst,
                    outwardTax.cess - credit.cess};
    ReportSheet sheet;
    sheet.headers = {"Table",    "Particulars", "Taxable Value (₹)", "IGST (₹)",
                     "CGST (₹)", "SGST (₹)",    "Cess (₹)",          "Total Tax (₹)"};
    sheet.rows = {
        sheetRow(tables.outward, "Outward taxable supplies", outwardTaxable, outwardTax),
        sheetRow(tables.nilRated, "Nil-rated / exempt supplies (0% lines)", nilRatedTaxable, {}),
        sheetRow(tables.credit, "All other ITC (purchase entries less returns)", std::nullopt, credit),
        sheetRow(tables.payment, "Tax payable", std::nullopt, outwardTax),
        sheetRow(tables.payment, "ITC available", std::nullopt, credit),
        sheetRow(tables.payment, "Net payable (no cross-head set-off)", std::nullopt, net),
    };
    return sheet;
}

} // namespace devbackend
