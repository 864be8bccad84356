#pragma once

#include <string>

namespace devbackend {

struct DemoStore;

// Posts the demo shop's seeded expenses, payments in and out and bills as a user's entry of the
// same kind posts them, then records its sale and purchase returns through the return books: each
// moves its account, and each bill line and returned line its product's stock, dated as the
// record is, so balances, cash flow, bank statements and stock history count them, and each
// return settles its document as a user's does. The products end at the stock the catalogue
// seeded (their opening rows take up the difference), and every stock row's resulting quantity
// follows the rows' dates.
void postSeededRecords(DemoStore &store, const std::string &organizationId);

} // namespace devbackend
