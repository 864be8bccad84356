#pragma once

#include "core/api/json.h"

#include <string>

// A paid bill of ₹100 as the back-end sends it, without customer or creator; tests change the
// keys they look at.
inline Json billJson(const std::string &id = "b1", const std::string &invoiceNumber = "INV-00001")
{
    return Json{{"id", id},
                {"type", "BILL"},
                {"invoiceNumber", invoiceNumber},
                {"customerId", nullptr},
                {"customerName", nullptr},
                {"createdByName", nullptr},
                {"subtotal", 100},
                {"billDiscountAmount", 0},
                {"taxableAmount", 100},
                {"cgstAmount", 0},
                {"sgstAmount", 0},
                {"igstAmount", 0},
                {"cessAmount", 0},
                {"glsAmount", 0},
                {"roundingAdjustment", 0},
                {"grandTotal", 100},
                {"paidAmount", 100},
                {"dueAmount", 0},
                {"paymentStatus", "PAID"},
                {"taxMode", "WITH_GST"},
                {"billDate", "2025-03-05T08:35:00.000Z"},
                {"items", Json::array()},
                {"payments", Json::array()}};
}

// A page of the bills "<prefix><first>" … "<prefix><first + count - 1>" with the given total.
inline std::string billPageJson(int first, int count, long long total, const std::string &prefix = "b")
{
    Json items = Json::array();
    for (int i = first; i < first + count; ++i)
        items.push_back(billJson(prefix + std::to_string(i), "INV-" + std::to_string(i)));
    return Json{{"items", items}, {"total", total}}.dump();
}
