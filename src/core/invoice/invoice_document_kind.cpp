/*
 * Sorts a sales document into its kind, from the type word or from the collection path, and
 * derives the printed title and the payments rule from that kind. Comparisons are exact, including
 * case.
 */
#include "core/invoice/invoice_document_kind.h"

InvoiceDocumentKind invoiceDocumentKindForType(const QString &type)
{
    if (type == QLatin1String("QUOTATION"))
        return InvoiceDocumentKind::quotation;
    if (type == QLatin1String("PROFORMA_INVOICE"))
        return InvoiceDocumentKind::proformaInvoice;
    if (type == QLatin1String("SALE_ORDER"))
        return InvoiceDocumentKind::saleOrder;
    return InvoiceDocumentKind::taxInvoice;
}

std::optional<InvoiceDocumentKind> invoiceDocumentKindForBasePath(const QString &basePath)
{
    if (basePath == QLatin1String("/proforma-invoices"))
        return InvoiceDocumentKind::proformaInvoice;
    if (basePath == QLatin1String("/sale-orders"))
        return InvoiceDocumentKind::saleOrder;
    // No kind here leaves standing the one already read from the bill's type.
    return std::nullopt;
}

QString invoiceDocumentTitle(InvoiceDocumentKind kind)
{
    switch (kind) {
    case InvoiceDocumentKind::quotation:
        return QStringLiteral("QUOTATION");
    case InvoiceDocumentKind::proformaInvoice:
        return QStringLiteral("PROFORMA INVOICE");
    case InvoiceDocumentKind::saleOrder:
        return QStringLiteral("SALE ORDER");
    // Leaves the switch for the shared return below, so a value outside the enumeration is titled
    // as a tax invoice too.
    case InvoiceDocumentKind::taxInvoice:
        break;
    }
    return QStringLiteral("TAX INVOICE");
}

bool invoiceDocumentShowsPayments(InvoiceDocumentKind kind)
{
    return kind == InvoiceDocumentKind::taxInvoice;
}
