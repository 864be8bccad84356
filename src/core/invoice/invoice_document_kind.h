#pragma once

#include <QString>

#include <optional>

// Which sales document an invoice payload renders: it sets the title and whether the payments
// show.
enum class InvoiceDocumentKind { taxInvoice, quotation, proformaInvoice, saleOrder };

// From the document's type: "QUOTATION", "PROFORMA_INVOICE", "SALE_ORDER"; anything else is a bill.
InvoiceDocumentKind invoiceDocumentKindForType(const QString &type);
// From the collection the payload was fetched from ("/proforma-invoices", "/sale-orders"); none
// for any other path.
std::optional<InvoiceDocumentKind> invoiceDocumentKindForBasePath(const QString &basePath);
// "TAX INVOICE", "QUOTATION", "PROFORMA INVOICE", "SALE ORDER".
QString invoiceDocumentTitle(InvoiceDocumentKind kind);
// Only bills show what was paid and what is due.
bool invoiceDocumentShowsPayments(InvoiceDocumentKind kind);
