#pragma once

#include "core/api/json.h"

// Invoice payloads as the back-end sends them, for the invoice tests.
namespace invoice_fixtures {

// One 18 % line of Parle-G (2 × 100, CGST and SGST 9 % each) on a bill of type, dated 5 March
// 2025 at 14:07 IST, from a store in the given theme, for Salt & Spice Traders.
Json payload(const char *type = "SALE", const char *theme = "classic");
// A line of the bill: price × quantity with the given taxes.
Json item(const char *name, double price, double quantity, double cgst, double sgst, double igst = 0,
          double cess = 0, double discount = 0);

} // namespace invoice_fixtures
