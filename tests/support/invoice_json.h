#pragma once

#include "support/bill_json.h"

#include <optional>
#include <string>

// The invoice of bill `billId`, numbered `invoiceNumber`, with a grand total of ₹1,180 for
// "Metro Traders" with the given phone, or for a walk-in when hasCustomer is false.
inline Json invoiceJson(std::optional<std::string> customerPhone, bool hasCustomer = true,
                        const std::string &billId = "b1", const std::string &invoiceNumber = "INV-7")
{
    Json bill = billJson(billId, invoiceNumber);
    bill["grandTotal"] = 1180;
    Json customer = nullptr;
    if (hasCustomer) {
        bill["customerName"] = "Metro Traders";
        customer = Json{{"name", "Metro Traders "},
                        {"phone", customerPhone ? Json(*customerPhone) : Json(nullptr)},
                        {"email", nullptr},
                        {"gstin", nullptr},
                        {"address", nullptr}};
    }
    return Json{{"bill", bill},
                {"organization",
                 {{"name", "Sharma General Store"},
                  {"address", "12 Station Road, Pune"},
                  {"phone", "9876543210"},
                  {"email", nullptr},
                  {"gstin", "27ABCDE1234F1Z0"},
                  {"logoUrl", nullptr},
                  {"invoiceTheme", "classic"}}},
                {"customer", customer}};
}
