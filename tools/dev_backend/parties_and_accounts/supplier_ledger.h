#pragma once

#include "dev_backend/server/demo_store.h"

#include <string>

namespace devbackend {

// GET /suppliers/{id}/ledger for a known supplier: the supplier; its purchases, what was paid with
// them, its payments out and the goods sent back to it (a debit note as a line of its own, never a
// payment), oldest first with the running balance; "totalPurchased" (the purchases less the goods
// sent back), "totalPaid" (the money paid less the money refunded; see StatementTotals) and
// "totalDue" (purchased less paid, the closing balance).
Json supplierLedger(DemoStore &store, const std::string &organizationId, const PartyRecord &supplier);

} // namespace devbackend
