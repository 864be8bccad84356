#include "core/invoice/invoice_repository.h"

#include "core/api/api_path.h"

namespace {

// Coroutines get copies of everything, so the repository may go away while a request runs.
QCoro::Task<InvoiceView> getInvoiceView(ApiClient api, QString path, QString token,
                                      std::optional<InvoiceDocumentKind> kind)
{
    const Json reply = co_await api.get(path, token);
    InvoiceView view = InvoiceView::fromJson(reply);
    if (kind)
        view.kind = *kind;
    co_return view;
}

} // namespace

InvoiceRepository::InvoiceRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QCoro::Task<InvoiceView> InvoiceRepository::getInvoice(QString bearerToken, QString billId) const
{
    return getInvoiceView(m_api, ApiPath{"bills", billId, "invoice"}, bearerToken, std::nullopt);
}

QCoro::Task<InvoiceView> InvoiceRepository::getQuotationInvoice(QString bearerToken, QString quotationId) const
{
    return getInvoiceView(m_api, ApiPath{"quotations", quotationId, "invoice"}, bearerToken,
                        InvoiceDocumentKind::quotation);
}

QCoro::Task<InvoiceView> InvoiceRepository::getDocumentInvoice(QString bearerToken, QString documentId,
                                                               QString basePath) const
{
    // The base path is the caller's own constant; only the id comes from data.
    const QString path = basePath + ApiPath{documentId, "invoice"}.toString();
    return getInvoiceView(m_api, path, bearerToken, invoiceDocumentKindForBasePath(basePath));
}
