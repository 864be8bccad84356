#pragma once

#include <nlohmann/json.hpp>

// Replies of the GST returns that tests change a member at a time.

// GSTR-3B for April 2025 (India): amounts partly sent as integers, a total ITC that is not the sum
// of its heads (3000 against 3250), and heads whose nets are -820.5 (IGST), 625.05, 0 and -0.004.
inline nlohmann::ordered_json gstr3bReportJson()
{
    using Json = nlohmann::ordered_json;
    const auto head = [](double collected, double paid, double net) {
        return Json{{"collected", collected}, {"paid", paid}, {"netPayable", net}};
    };
    return Json{
        {"from", "2025-03-31T18:30:00Z"},
        {"to", "2025-04-30T18:29:59.999Z"},
        {"outwardTaxable",
         {{"taxableValue", 12500.5}, {"igstAmount", 1429.5}, {"cgstAmount", 1125.05}, {"sgstAmount", 500},
          {"cessAmount", 0}}},
        {"outwardNilRated", {{"taxableValue", 0}}},
        {"eligibleItc",
         {{"igstAmount", 2250}, {"cgstAmount", 500}, {"sgstAmount", 500}, {"cessAmount", 0}, {"totalItc", 3000}}},
        {"netTaxPayable",
         {{"igst", head(1429.5, 2250, -820.5)},
          {"cgst", head(1125.05, 500, 625.05)},
          {"sgst", head(500, 500, 0)},
          {"cess", head(0, 0, -0.004)}}},
        {"leftOutBills", {{"count", 2}, {"taxableValue", 1065}, {"taxAmount", 17.5}}},
    };
}

// GSTR-9 for FY 2024-25 (India): a taxable value of -10, a total ITC sent as an integer, nets of
// -120.5 (IGST), 0, 350 and 12, and two HSN/SAC rows whose CGST, SGST and IGST differ (1, 2, 3),
// the second without a code.
inline nlohmann::ordered_json gstr9ReportJson()
{
    using Json = nlohmann::ordered_json;
    const auto head = [](double collected, double paid, double net) {
        return Json{{"collected", collected}, {"paid", paid}, {"netPayable", net}};
    };
    const auto hsn = [](Json code, double quantity, double taxable) {
        return Json{{"hsnSacCode", std::move(code)}, {"unit", "pcs"}, {"ratePercent", 18},
                    {"totalQuantity", quantity}, {"taxableAmount", taxable},
                    {"cgstAmount", 1},  {"sgstAmount", 2}, {"igstAmount", 3}, {"cessAmount", 4},
                    {"totalTax", 10}, {"totalValue", taxable + 10}};
    };
    return Json{
        {"from", "2024-03-31T18:30:00.000Z"},
        {"to", "2025-03-31T18:29:59.999Z"},
        {"outwardSupplies",
         {{"taxableValue", -10}, {"nilRatedValue", 250.5}, {"igstAmount", 1379.5}, {"cgstAmount", 90},
          {"sgstAmount", 40}, {"cessAmount", 12}}},
        {"itcAvailed",
         {{"igstAmount", 1500}, {"cgstAmount", 90}, {"sgstAmount", 40}, {"cessAmount", 0}, {"totalItc", 1500}}},
        {"taxPaid",
         {{"igst", head(1379.5, 1500, -120.5)},
          {"cgst", head(90, 90, 0)},
          {"sgst", head(390, 40, 350)},
          {"cess", head(12, 0, 12)}}},
        {"hsnSac", Json::array({hsn("8471", 3, 100), hsn(nullptr, 1.5, 60)})},
        {"leftOutBills", {{"count", 1}, {"taxableValue", 180}, {"taxAmount", 0}}},
    };
}

// A GSTR-3B or GSTR-9 reply with the notes its figures are net of: 2 credit notes (300.00 taxable
// value at a rate, 40.00 at 0 %, 54.00 tax: IGST 10, CGST 22, SGST 22) and 1 debit note taking
// back 18.00 of credit (CGST 9, SGST 9); a GSTR-9 also with the figures before them.
inline nlohmann::ordered_json withGstReturnNotes(nlohmann::ordered_json json)
{
    using Json = nlohmann::ordered_json;
    json["creditNotes"] = Json{{"count", 2},       {"taxableValue", 300}, {"nilRatedValue", 40},
                               {"igstAmount", 10}, {"cgstAmount", 22},    {"sgstAmount", 22},
                               {"cessAmount", 0},  {"taxAmount", 54}};
    json["debitNotes"] = Json{{"count", 1},       {"igstAmount", 0}, {"cgstAmount", 9},
                              {"sgstAmount", 9},  {"cessAmount", 0}, {"totalItc", 18}};
    if (json.contains("outwardSupplies")) {
        json["suppliesMade"] = Json{{"taxableValue", 290},  {"nilRatedValue", 290.5}, {"igstAmount", 1389.5},
                                    {"cgstAmount", 112},    {"sgstAmount", 62},      {"cessAmount", 12}};
        json["itcFromPurchases"] = Json{{"igstAmount", 1500}, {"cgstAmount", 99},  {"sgstAmount", 49},
                                        {"cessAmount", 0},    {"totalItc", 1518}};
    }
    return json;
}
