#pragma once

#include <nlohmann/json.hpp>

// Register replies for March 2025 in India (from 28 Feb 18:30 UTC to 31 Mar 18:29:59.999 UTC)
// that tests change a member at a time. The sales register: a walk-in bill dated 31 March
// 20:00 UTC (1 April in India) without product names and with a negative taxable amount, and a
// customer's bill of three products with a status the client does not know. The purchase
// register: one purchase without a reference and one with. The expense register: one expense
// with a note and one with a null note.

inline nlohmann::ordered_json registerSlicesJson(double value)
{
    using Json = nlohmann::ordered_json;
    return Json::array({Json{{"label", "PAID"}, {"value", value}}, Json{{"label", "DUE"}, {"value", 20}}});
}

inline nlohmann::ordered_json salesRegisterJson()
{
    using Json = nlohmann::ordered_json;
    return Json{
        {"from", "2025-02-28T18:30:00.000Z"},
        {"to", "2025-03-31T18:29:59.999Z"},
        {"rows",
         Json::array({Json{{"id", "bil_1"},
                           {"invoiceNumber", "INV-000041"},
                           {"billDate", "2025-03-31T20:00:00.000Z"},
                           {"customerName", nullptr},
                           {"productNames", nullptr},
                           {"taxableAmount", -5},
                           {"taxAmount", 0},
                           {"grandTotal", -5},
                           {"paymentStatus", "PAID"}},
                      Json{{"id", "bil_2"},
                           {"invoiceNumber", "INV-000042"},
                           {"billDate", "2025-03-02T05:00:00.000Z"},
                           {"customerName", "Asha Traders"},
                           {"productNames", Json::array({"Tata Salt 1 kg", "Toor Dal 1 kg", "Amul Butter 500 g"})},
                           {"taxableAmount", 1000.5},
                           {"taxAmount", 180.09},
                           {"grandTotal", 1180.59},
                           {"paymentStatus", "ON_HOLD"}}})},
        {"totalTaxableAmount", 995.5},
        {"totalTax", 180.09},
        {"totalGrandTotal", 1175.59},
        {"invoiceCount", 2},
        {"byPaymentStatus", registerSlicesJson(1155.59)},
        {"dailyTrend", Json::array({Json{{"label", "02/03"}, {"value", 1180.59}}})},
    };
}

inline nlohmann::ordered_json purchaseRegisterJson()
{
    using Json = nlohmann::ordered_json;
    return Json{
        {"from", "2025-02-28T18:30:00.000Z"},
        {"to", "2025-03-31T18:29:59.999Z"},
        {"rows", Json::array({Json{{"id", "pur_1"},
                                   {"referenceNumber", nullptr},
                                   {"purchaseDate", "2025-03-03T05:00:00.000Z"},
                                   {"supplierName", "Mehta Supplies"},
                                   {"subtotal", 1000},
                                   {"taxAmount", 50},
                                   {"grandTotal", 1050}},
                              Json{{"id", "pur_2"},
                                   {"referenceNumber", "GCH/2291"},
                                   {"purchaseDate", "2025-03-04T05:00:00.000Z"},
                                   {"supplierName", "Goa Cashew House"},
                                   {"productNames", Json::array({"Cashew 1 kg"})},
                                   {"subtotal", 200},
                                   {"taxAmount", 10},
                                   {"grandTotal", 210}}})},
        {"totalSubtotal", 1200},
        {"totalTax", 60},
        {"totalGrandTotal", 1260},
        {"entryCount", 2},
        {"bySupplier", registerSlicesJson(1240)},
        {"dailyTrend", Json::array({Json{{"label", "03/03"}, {"value", 1050}}, Json{{"label", "04/03"}, {"value", 210}}})},
    };
}

inline nlohmann::ordered_json expenseRegisterJson()
{
    using Json = nlohmann::ordered_json;
    return Json{
        {"from", "2025-02-28T18:30:00.000Z"},
        {"to", "2025-03-31T18:29:59.999Z"},
        {"rows", Json::array({Json{{"id", "exp_1"},
                                   {"expenseDate", "2025-03-05T05:00:00.000Z"},
                                   {"categoryName", "Rent"},
                                   {"note", "March rent"},
                                   {"amount", 15000}},
                              Json{{"id", "exp_2"},
                                   {"expenseDate", "2025-03-06T05:00:00.000Z"},
                                   {"categoryName", "Uncategorized"},
                                   {"note", nullptr},
                                   {"amount", 99.5}}})},
        {"totalAmount", 15099.5},
        {"entryCount", 2},
        {"byCategory", registerSlicesJson(15079.5)},
        {"dailyTrend", Json::array({Json{{"label", "05/03"}, {"value", 15000}}})},
    };
}

// The same register with no entries: zero totals, no slices and no days.
inline nlohmann::ordered_json emptyRegisterJson(nlohmann::ordered_json json)
{
    for (auto member : json.items()) {
        if (member.value().is_number())
            member.value() = 0;
        else if (member.value().is_array())
            member.value() = nlohmann::ordered_json::array();
    }
    return json;
}
