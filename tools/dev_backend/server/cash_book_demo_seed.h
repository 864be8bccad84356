#pragma once

#include "dev_backend/server/demo_store.h"

namespace devbackend {

// What the cash books of the demo shop show this month beside its bills: the money the seeded
// bills took into their accounts, expenses paid from cash and the bank, one kept from before
// expenses named an account, and a deposit of cash into the bank (a transfer the cash flow leaves
// out). Dated this month in India, never after now.
void seedCashBookExamples(DemoStore &store, DemoStore::TimePoint now);

// A year of a busy shop, the financial year before the one that holds now: 50 bills a day paid
// into Cash or the bank, six purchases a week paid from the bank and two expenses a day, about
// 20,000 day book entries. The accounts' movements are then put in date order with their running
// balances. The same now gives the same data.
void seedCashVolumeYear(DemoStore &store, DemoStore::TimePoint now);

} // namespace devbackend
