#pragma once

#include "core/api/api_client.h"
#include "core/invoice/invoice_models.h"

// Fetches the invoice payload of a bill or another sales document. Every call takes the bearer
// token first and catches nothing; ids go into paths as raw segments, encoded on the way.
class InvoiceRepository {
public:
    explicit InvoiceRepository(ApiClient api);

    // GET /bills/{id}/invoice.
    QCoro::Task<InvoiceView> getInvoice(QString bearerToken, QString billId) const;
    // GET /quotations/{id}/invoice; the payload renders as a quotation.
    QCoro::Task<InvoiceView> getQuotationInvoice(QString bearerToken, QString quotationId) const;
    // GET {basePath}/{id}/invoice, basePath being "/proforma-invoices" or "/sale-orders"; those
    // render as their own kind.
    QCoro::Task<InvoiceView> getDocumentInvoice(QString bearerToken, QString documentId, QString basePath) const;

private:
    ApiClient m_api;
};
