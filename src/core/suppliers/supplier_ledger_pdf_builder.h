#pragma once

#include "core/suppliers/supplier_models.h"

#include <QByteArray>

// A supplier's statement as an A4 PDF: the name from the ledger, "Total Purchased", "Total Paid"
// and "Total Due", and every line in the ledger's order with the back-end's running balance.
// Fetches nothing; failures (fonts, layout) reach the caller as PdfError.
QByteArray buildSupplierLedgerPdf(const SupplierLedger &ledger);
