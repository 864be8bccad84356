/*
 * Moves the invoices into a closure that owns them while the worker thread builds the document.
 */
#include "core/invoice/invoice_pdf_worker.h"

#include "core/invoice/invoice_pdf_builder.h"
#include "core/pdf/pdf_off_thread.h"

QCoro::Task<QByteArray> buildInvoicesPdfOffThread(QList<InvoiceView> views)
{
    return buildPdfOffThread([views = std::move(views)] { return buildInvoicesPdf(views); });
}
