#pragma once

#include "dev_backend/purchases/purchase_book.h"

namespace devbackend {

// The purchases behind two suppliers' statements, saved through the same checks as any other:
// Deccan Wholesale's five (two paid in part when made), and Mehta Packaging's forty-six (every
// other one paid a quarter, one made at 20:00 UTC), which with its payment out fill seventy lines.
void seedSupplierStatements(PurchaseBook &book, const PurchaseReach &reach);

} // namespace devbackend
