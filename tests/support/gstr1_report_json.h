#pragma once

#include <nlohmann/json.hpp>

// A GSTR-1 reply for April 2025 (India) that tests change a member at a time: invoice INV-7 of a
// Maharashtra customer dated 31 March 2025 20:00 UTC with a 5 % row and an 18 % row, each with
// the invoice's value of 1128.00, a Karnataka customer's invoice at 12 % (IGST, amounts sent as
// integers), intra-state B2C at 0.25 % and inter-state at 28 %, the latter net of a walk-in's
// credit note SR-2 issued on 21 April in India, HSN rows of a code in pieces at 5 % and without a
// code or unit, and the credit note to the Maharashtra customer at 5 % (CDNR).
inline nlohmann::ordered_json gstr1ReportJson()
{
    using Json = nlohmann::ordered_json;
    const auto b2b = [](const char *number, const char *date, const char *customer, const char *gstin, double rate,
                        double taxable, double cgst, double sgst, double igst, double value) {
        return Json{{"billId", std::string("b_") + number}, {"invoiceNumber", number}, {"billDate", date},
                    {"customerName", customer}, {"customerGstin", gstin}, {"ratePercent", rate},
                    {"taxableAmount", taxable}, {"cgstAmount", cgst}, {"sgstAmount", sgst}, {"igstAmount", igst},
                    {"cessAmount", 0}, {"invoiceValue", value}};
    };
    const auto b2c = [](bool interstate, double rate, int count, double taxable, double cgst, double sgst,
                        double igst, double cess, double value) {
        return Json{{"isInterstate", interstate}, {"ratePercent", rate},  {"invoiceCount", count},
                    {"taxableAmount", taxable},   {"cgstAmount", cgst},   {"sgstAmount", sgst},
                    {"igstAmount", igst},         {"cessAmount", cess},   {"totalValue", value}};
    };
    const auto hsn = [](Json code, Json unit, double rate, double quantity, double taxable, double cgst, double sgst,
                        double igst, double cess) {
        const double tax = cgst + sgst + igst + cess;
        return Json{{"hsnSacCode", code},       {"unit", unit},  {"ratePercent", rate},
                    {"totalQuantity", quantity}, {"taxableAmount", taxable},
                    {"cgstAmount", cgst},       {"sgstAmount", sgst},        {"igstAmount", igst},
                    {"cessAmount", cess},       {"totalTax", tax},           {"totalValue", taxable + tax}};
    };
    const auto note = [](const char *id, const char *number, const char *issued, const char *customer, Json gstin,
                         const char *invoice, double rate, double taxable, double cgst, double sgst, double igst) {
        return Json{{"id", id},           {"creditNoteNumber", number}, {"issuedAt", issued},
                    {"customerName", customer}, {"customerGstin", std::move(gstin)},
                    {"originalInvoiceNumber", invoice}, {"ratePercent", rate}, {"taxableAmount", taxable},
                    {"cgstAmount", cgst}, {"sgstAmount", sgst}, {"igstAmount", igst}, {"cessAmount", 0},
                    {"amount", 105}};
    };
    return Json{
        {"from", "2025-03-31T18:30:00.000Z"},
        {"to", "2025-04-30T18:29:59.999Z"},
        {"b2b", Json::array({b2b("INV-7", "2025-03-31T20:00:00.000Z", "Salt & Spice Traders", "27AAACS1234L1ZF", 5,
                                 400, 10, 10, 0, 1128),
                             b2b("INV-7", "2025-03-31T20:00:00.000Z", "Salt & Spice Traders", "27AAACS1234L1ZF", 18,
                                 600, 54, 54, 0, 1128),
                             b2b("INV-9", "2025-04-12T06:00:00Z", "Meena Stores", "29AABCM5678K1ZU", 12, 1200, 0, 0,
                                 144, 1344)})},
        {"b2c", Json::array({b2c(false, 0.25, 3, 3100, 3.88, 3.88, 0, 0, 3107.76),
                             b2c(true, 28, 1, 50, 0, 0, 14, 12, 76)})},
        {"b2cCreditNotes",
         {{"count", 1},
          {"creditNoteNumbers", Json::array({"SR-2"})},
          {"taxableAmount", 50},
          {"cgstAmount", 0},
          {"sgstAmount", 0},
          {"igstAmount", 14},
          {"cessAmount", 0},
          {"totalValue", 64}}},
        {"hsnSac", Json::array({hsn("0910", "pcs", 5, 2.5, 4300, 67.88, 67.88, 172, 12),
                                hsn(nullptr, nullptr, 0, 3, 1100, 0, 0, 0, 0)})},
        {"creditNotes", Json::array({note("cn_3", "CN-0003", "2025-04-14T10:00:00.000Z", "Salt & Spice Traders",
                                          "27AAACS1234L1ZF", "INV-7", 5, 100, 2.5, 2.5, 0)})},
        {"summary",
         {{"b2bInvoiceCount", 2},
          {"b2cInvoiceCount", 4},
          {"taxableAmount", 5400},
          {"cgstAmount", 67.88},
          {"sgstAmount", 67.88},
          {"igstAmount", 172},
          {"cessAmount", 12},
          {"totalTax", 319.76},
          {"totalValue", 5719.76}}},
        {"leftOutBills", {{"count", 0}, {"taxableValue", 0}, {"taxAmount", 0}}},
    };
}
