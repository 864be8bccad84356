#pragma once

#include "features/invoice/invoice_pages.h"

class Clock;
class LinkOpener;
class PreferencesStore;

// What the bills pages need from the application beside the scopes: the preferences that keep
// the bill drafts, the clock that says which day it is in India, and the invoice preview's
// printing, files and back-end (whose client and address the bill requests use too), and the
// link opener that hands invoices to WhatsApp.
struct BillingServices {
    PreferencesStore &preferences;
    Clock &clock;
    InvoicePreviewServices invoices;
    LinkOpener &links;
};
