#pragma once

#include "core/invoice/invoice_models.h"

#include <QByteArray>
#include <QList>

// Invoices as A4 PDF documents in the store's invoice theme. Failures (fonts, layout) are not
// caught: PdfError reaches the caller.

// One invoice.
QByteArray buildInvoicePdf(const InvoiceView &view);
// Several invoices in one document, in the given order, each from a new page; the page footers
// count through the whole document.
QByteArray buildInvoicesPdf(const QList<InvoiceView> &views);
