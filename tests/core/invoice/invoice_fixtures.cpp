#include "invoice_fixtures.h"

namespace invoice_fixtures {

Json item(const char *name, double price, double quantity, double cgst, double sgst, double igst, double cess,
          double discount)
{
    const double lineTotal = price * quantity - discount;
    return Json{{"id", "bit_1"},
                {"productId", "prd_1"},
                {"productName", name},
                {"unitPriceAtSale", price},
                {"quantity", quantity},
                {"itemDiscountPercent", nullptr},
                {"itemDiscountAmount", discount},
                {"lineTotal", lineTotal},
                {"cgstPercent", cgst},
                {"sgstPercent", sgst},
                {"igstPercent", igst},
                {"cgstAmount", lineTotal * cgst / 100},
                {"sgstAmount", lineTotal * sgst / 100},
                {"igstAmount", lineTotal * igst / 100},
                {"cessPercent", cess},
                {"cessAmount", lineTotal * cess / 100}};
}

Json payload(const char *type, const char *theme)
{
    const Json bill{
        {"id", "bil_1"},
        {"type", type},
        {"invoiceNumber", "INV/0001"},
        {"customerId", "cus_1"},
        {"customerName", "Salt & Spice Traders"},
        {"createdByName", "Ramesh Sharma"},
        {"subtotal", 200},
        {"billDiscountAmount", 0},
        {"taxableAmount", 200},
        {"cgstAmount", 18},
        {"sgstAmount", 18},
        {"igstAmount", 0},
        {"cessAmount", 0},
        {"glsAmount", 0},
        {"roundingAdjustment", 0},
        {"grandTotal", 236},
        {"paidAmount", 100},
        {"dueAmount", 136},
        {"paymentStatus", "PARTIAL"},
        {"taxMode", "WITH_GST"},
        {"billDate", "2025-03-05T08:37:00.000Z"},
        {"items", Json::array({item("Parle-G 800g", 100, 2, 9, 9)})},
        {"payments", Json::array()},
    };
    return Json{{"bill", bill},
                {"organization",
                 {{"name", "Sharma General Store"},
                  {"address", "12 Station Road, Pune"},
                  {"phone", "9876543210"},
                  {"email", "owner@demo.tessaly.in"},
                  {"gstin", "27ABCDE1234F1Z0"},
                  {"logoUrl", nullptr},
                  {"invoiceTheme", theme}}},
                {"customer",
                 {{"name", "Salt & Spice Traders"},
                  {"phone", "9822000001"},
                  {"email", nullptr},
                  {"gstin", "27AAACS1234L1ZF"},
                  {"address", "45 Market Yard, Pune"}}}};
}

} // namespace invoice_fixtures
