#pragma once

#include <nlohmann/json.hpp>

// A Basic GST reply for April 2024 (India) that tests change a member at a time: a walk-in
// invoice (id "b/1", dated 10 May 2024 18:30 UTC, amounts sent as integers) and a customer's,
// rates 0.25 %, 2.5 % and 18 % on sales, a purchase without a reference, and heads whose nets
// are 0, -0.5 and -150.
inline nlohmann::ordered_json gstReportJson()
{
    using Json = nlohmann::ordered_json;
    const auto rate = [](double percent, double taxable, double cgst, double sgst, double igst, double cess) {
        return Json{{"ratePercent", percent}, {"taxableAmount", taxable}, {"cgstAmount", cgst}, {"sgstAmount", sgst},
                    {"igstAmount", igst},     {"taxAmount", cgst + sgst + igst}, {"cessAmount", cess}};
    };
    const auto head = [](double collected, double paid, double net) {
        return Json{{"collected", collected}, {"paid", paid}, {"netPayable", net}};
    };
    return Json{
        {"sales",
         {{"invoices",
           Json::array({Json{{"id", "b/1"}, {"invoiceNumber", "INV-1"}, {"customerName", nullptr},
                             {"billDate", "2024-05-10T18:30:00Z"}, {"taxableAmount", 250}, {"cgstAmount", 0},
                             {"sgstAmount", 0}, {"igstAmount", 0}, {"taxAmount", 0}, {"cessAmount", 0},
                             {"grandTotal", 250}},
                        Json{{"id", "b2"}, {"invoiceNumber", "INV-2"}, {"customerName", "Asha Traders"},
                             {"billDate", "2024-04-02T06:00:00.000Z"}, {"taxableAmount", 1000.5},
                             {"cgstAmount", 12.51}, {"sgstAmount", 12.51}, {"igstAmount", 0}, {"taxAmount", 25.02},
                             {"cessAmount", 12}, {"grandTotal", 1037.52}}})},
          {"totalTaxableAmount", 1250.5},
          {"totalCgstCollected", 12.51},
          {"totalSgstCollected", 12.51},
          {"totalIgstCollected", 0},
          {"totalGstCollected", 25.02},
          {"totalCessCollected", 12},
          {"byRate", Json::array({rate(0.25, 250, 0.31, 0.31, 0, 0), rate(2.5, 1000.5, 12.51, 12.51, 0, 12),
                                  rate(18, 0, 0, 0, 0, 0)})}}},
        {"purchases",
         {{"entries",
           Json::array({Json{{"id", "p/9"}, {"referenceNumber", nullptr}, {"supplierName", "Mehta Supplies"},
                             {"purchaseDate", "2024-04-05T06:00:00Z"}, {"taxableAmount", 2000},
                             {"cgstAmount", 0}, {"sgstAmount", 0}, {"igstAmount", 360}, {"taxAmount", 360},
                             {"grandTotal", 2360}}})},
          {"totalTaxableAmount", 2000},
          {"totalCgstPaid", 0},
          {"totalSgstPaid", 0},
          {"totalIgstPaid", 360},
          {"totalGstPaid", 360},
          {"byRate", Json::array({rate(18, 2000, 0, 0, 360, 0)})}}},
        {"summary",
         {{"cgst", head(12.51, 12.51, 0)},
          {"sgst", head(12.01, 12.51, -0.5)},
          {"igst", head(210, 360, -150)},
          {"cess", head(12, 0, 12)},
          {"total", head(246.52, 385.02, -138.5)}}},
        {"from", "2024-03-31T18:30:00.000Z"},
        {"to", "2024-04-30T18:29:59.999Z"},
        {"leftOutBills", {{"count", 3}, {"taxableValue", 2500.5}, {"taxAmount", 45}}},
    };
}
