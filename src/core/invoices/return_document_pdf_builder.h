#pragma once

#include "core/invoices/invoice_document.h"
#include "core/organization/organization_models.h"

#include <QByteArray>

// A sale or purchase return of the register as an A4 document: the store's name over "Sale
// Return" or "Purchase Return", the party and the number with its IST date, the reason and how
// the refund was settled, the returned lines (the header row again on every page) and the total
// refund. Any type but "SALE_RETURN" reads as a purchase return. Fetches nothing; failures
// (fonts, layout) reach the caller as PdfError.
QByteArray buildReturnDocumentPdf(const InvoiceDocument &document, const Organization &store);
