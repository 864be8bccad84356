#pragma once

#include <nlohmann/json.hpp>

// A GSTR-2 reply for April 2025 (India) that tests change a member at a time: a registered
// supplier's purchase without a reference dated 31 March 2025 20:00 UTC with a 0.25 % row and an
// 18 % row, each with the purchase's value of 1581.00, a Karnataka supplier's purchase at 12 %
// with an empty reference (IGST, amounts sent as integers), unregistered purchases at 5 % within
// the state and 12.5 % from outside it, HSN rows with a code, with an empty code and without one,
// and an eligible ITC below the tax on the purchases.
inline nlohmann::ordered_json gstr2ReportJson()
{
    using Json = nlohmann::ordered_json;
    const auto b2b = [](const char *id, Json reference, const char *date, const char *supplier, const char *gstin,
                        double rate, double taxable, double cgst, double sgst, double igst, double value) {
        return Json{{"purchaseId", id},         {"referenceNumber", reference},
                    {"purchaseDate", date},     {"supplierName", supplier},
                    {"supplierGstin", gstin},   {"ratePercent", rate},
                    {"taxableAmount", taxable}, {"cgstAmount", cgst},
                    {"sgstAmount", sgst},       {"igstAmount", igst},
                    {"invoiceValue", value}};
    };
    const auto unregistered = [](bool interstate, double rate, int count, double taxable, double cgst, double sgst,
                                 double igst) {
        return Json{{"isInterstate", interstate}, {"ratePercent", rate}, {"entryCount", count},
                    {"taxableAmount", taxable},   {"cgstAmount", cgst},  {"sgstAmount", sgst},
                    {"igstAmount", igst},         {"totalValue", taxable + cgst + sgst + igst}};
    };
    const auto hsn = [](Json code, double quantity, double taxable, double cgst, double sgst, double igst) {
        const double tax = cgst + sgst + igst;
        return Json{{"hsnSacCode", code},  {"unit", "kg"}, {"ratePercent", 5},
                    {"totalQuantity", quantity}, {"taxableAmount", taxable},
                    {"cgstAmount", cgst},  {"sgstAmount", sgst},        {"igstAmount", igst},
                    {"totalTax", tax},     {"totalValue", taxable + tax}};
    };
    return Json{
        {"from", "2025-03-31T18:30:00.000Z"},
        {"to", "2025-04-30T18:29:59.999Z"},
        {"b2b", Json::array({b2b("pur_7", nullptr, "2025-03-31T20:00:00.000Z", "Shree Ganesh Distributors",
                                 "27AAGFS3371C1ZC", 0.25, 400, 0.5, 0.5, 0, 1581),
                             b2b("pur_7", nullptr, "2025-03-31T20:00:00.000Z", "Shree Ganesh Distributors",
                                 "27AAGFS3371C1ZC", 18, 1000, 90, 90, 0, 1581),
                             b2b("pur_9", "", "2025-04-12T06:00:00Z", "Hubballi Coir Works", "29AAHFH7719Q1ZH", 12,
                                 1200, 0, 0, 144, 1344)})},
        {"unregistered", Json::array({unregistered(false, 5, 2, 950.5, 23.76, 23.76, 0),
                                      unregistered(true, 12.5, 1, 100, 0, 0, 12.5)})},
        {"hsnSac", Json::array({hsn("7103", 2, 400, 0.5, 0.5, 0), hsn("", 6, 2200, 90, 90, 144),
                                hsn(nullptr, 3, 1050.5, 23.76, 23.76, 12.5)})},
        {"summary",
         {{"b2bEntryCount", 2},
          {"unregisteredEntryCount", 3},
          {"taxableAmount", 3650.5},
          {"cgstAmount", 114.26},
          {"sgstAmount", 114.26},
          {"igstAmount", 156.5},
          {"totalTax", 385.02},
          {"totalValue", 4035.52}}},
        {"eligibleItc",
         {{"igstAmount", 144}, {"cgstAmount", 90.5}, {"sgstAmount", 90.5}, {"cessAmount", 0}, {"totalItc", 325}}},
    };
}
