#pragma once

#include "core/customers/customer_models.h"

#include <QByteArray>

// A customer's statement as an A4 PDF: the name from the ledger, the three totals and every line
// in the ledger's order with the back-end's running balance. Fetches nothing; failures (fonts,
// layout) reach the caller as PdfError.
QByteArray buildPartyLedgerPdf(const PartyLedger &ledger);
