#pragma once

#include "dev_backend/server/demo_store.h"

namespace devbackend {

// What the GST reports of the demo shop need this month beside its bills (today's walk-in sale
// already has uncut Pukhraj at 0.25 %): an inter-state purchase whose IGST is more than the
// month's IGST collected, so that head has credit to carry forward. Dated today in India, never
// after now.
void seedGstExamples(DemoStore &store, DemoStore::TimePoint now);

// What GSTR-1 shows of the demo shop today, beside the bills that other families' fixtures count
// on (so the served demo adds it, not every store a test makes): a Maharashtra customer's bill at
// 5 % and 18 %, a Karnataka customer's bill (IGST), a walk-in sale at 0 %, 0.25 % and 3 %, and a
// store-credit return against each customer bill. Dated today in India, never after now.
void seedGstr1Examples(DemoStore &store, DemoStore::TimePoint now);

// What GSTR-2 shows of the demo shop today, beside the purchases that other families' fixtures
// count on: GSTINs (Maharashtra 27, Karnataka 29) on about half the saved suppliers, a purchase
// from a registered supplier without a reference at 0.25 % (0.125 % + 0.125 %) and 18 %, a
// typed-only Karnataka supplier with a GSTIN (IGST) and a typed-only one without (5 % and 0 %).
// Dated today in India, never after now.
void seedGstr2Examples(DemoStore &store, DemoStore::TimePoint now);

// What the invoices register of the demo shop shows this month beside the bills, purchases and
// store-credit returns above: a debit note for cracked soap sent back to Goa Cashew House and a
// walk-in customer's refund out of Cash. Dated today in India, never after now; call after
// seedGstr1Examples.
void seedReturnExamples(DemoStore &store, DemoStore::TimePoint now);

// A busy year for the demo shop: 12,000 bills with GST (one to four rates each, walk-ins and
// customers in Maharashtra and Karnataka, cess on the 28 % goods) and 3,000 purchases, spread
// over the financial year before the one that holds now. The same now gives the same data.
void seedBusyYear(DemoStore &store, DemoStore::TimePoint now);

} // namespace devbackend
