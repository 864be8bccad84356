#pragma once

#include "dev_backend/server/demo_store.h"

#include <string>

namespace devbackend {

// GET /suppliers/{id}/ledger for a known supplier: the supplier; its purchases, what was paid with
// them, its payments out and the goods sent back to it, oldest first with the running balance; "totalPurchased" (the
// debits), "totalPaid" (the credits) and "totalDue" (purchased less paid).
Json supplierLedger(DemoStore &store, const std::string &organizationId, const PartyRecord &supplier);

} // namespace devbackend
