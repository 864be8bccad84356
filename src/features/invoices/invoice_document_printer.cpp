#include "features/invoices/invoice_document_printer.h"

#include "core/auth/auth_controller.h"
#include "core/common/safe_file_name.h"
#include "core/common/user_error_text.h"
#include "core/invoice/invoice_pdf_builder.h"
#include "core/invoices/return_document_pdf_builder.h"
#include "core/organization/organization_controller.h"
#include "core/purchases/purchase_pdf_builder.h"
#include "core/session/store_session.h"

#include <QPointer>

InvoiceDocumentPrinter::InvoiceDocumentPrinter(QWidget *host, const StoreSession &session)
    : QObject(host)
    , m_steps(host, session.preferences(), session.printService(), session.fileDialogs())
    , m_auth(session.auth())
    , m_organization(session.organization())
    , m_invoices(session.repository<InvoiceRepository>())
    , m_purchases(session.repository<PurchaseRepository>())
{
}

QString InvoiceDocumentPrinter::fileNameFor(const QString &number)
{
    QString name = number;
    for (QChar &c : name) {
        const char16_t unit = c.unicode();
        const bool kept = (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') ||
                          (unit >= u'0' && unit <= u'9') || unit == u'-';
        if (!kept)
            c = QLatin1Char('_');
    }
    return safeFileName(name, QStringLiteral("document")) + QStringLiteral(".pdf");
}

QCoro::Task<> InvoiceDocumentPrinter::print(InvoiceDocument document)
{
    const QString id = document.id;
    if (m_printing.contains(id))
        co_return;
    QPointer<InvoiceDocumentPrinter> guard(this);
    m_printing.insert(id);
    Q_EMIT changed();
    try {
        const std::optional<Organization> store = m_organization.organization();
        PdfShareSteps::Render render;
        if (!store) {
            // Nothing to head the document with.
        } else if (document.documentType == InvoiceDocument::sale) {
            const InvoiceRepository repository = m_invoices;
            const auto getInvoice = [repository, id](QString token) {
                return repository.getInvoice(std::move(token), id);
            };
            InvoiceView invoice = co_await m_auth.authorizedRequest(getInvoice);
            render = [invoice = std::move(invoice)] { return buildInvoicePdf(invoice); };
        } else if (document.documentType == InvoiceDocument::purchase) {
            const PurchaseRepository repository = m_purchases;
            const auto getPurchase = [repository, id](QString token) { return repository.getOne(std::move(token), id); };
            Purchase purchase = co_await m_auth.authorizedRequest(getPurchase);
            render = [purchase = std::move(purchase), store] { return buildPurchasePdf(purchase, *store); };
        } else if (document.documentType == InvoiceDocument::saleReturn ||
                   document.documentType == InvoiceDocument::purchaseReturn) {
            render = [document, store] { return buildReturnDocumentPdf(document, *store); };
        }
        if (guard) {
            if (render) {
                const QString fileName = fileNameFor(document.number);
                m_steps.savePdf(
                    render, fileName, [](const QString &saved) { return saved + QStringLiteral(" downloaded."); },
                    failureText);
            } else {
                m_steps.show(failureText);
            }
        }
    } catch (...) {
        if (guard)
            m_steps.show(userErrorText(std::current_exception(), failureText));
    }
    if (!guard)
        co_return;
    m_printing.remove(id);
    Q_EMIT changed();
}

#include "moc_invoice_document_printer.cpp"
