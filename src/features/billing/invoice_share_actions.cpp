#include "features/billing/invoice_share_actions.h"

#include "core/auth/auth_controller.h"
#include "core/common/safe_file_name.h"
#include "core/common/user_error_text.h"
#include "core/invoice/invoice_pdf_builder.h"
#include "core/session/store_session.h"
#include "core/whatsapp/whatsapp_share.h"
#include "features/billing/phone_number_dialog.h"
#include "platform/ui/keyboard_return.h"
#include "platform/ui/navigator.h"

#include <QWidget>

namespace {

QString invoiceFileName(const InvoiceView &invoice)
{
    return safeFileName(invoice.bill.invoiceNumber, QStringLiteral("Invoice")) + QStringLiteral(".pdf");
}

} // namespace

InvoiceShareActions::InvoiceShareActions(QWidget *host, const StoreSession &session)
    : QObject(host)
    , m_steps(host, session.preferences(), session.printService(), session.fileDialogs())
    , m_auth(session.auth())
    , m_repository(session.repository<InvoiceRepository>())
    , m_links(session.links())
{
}

QCoro::Task<std::optional<InvoiceView>> InvoiceShareActions::fetchInvoice(QString billId)
{
    QPointer<InvoiceShareActions> guard(this);
    std::optional<QString> failure;
    try {
        if (!m_steps.host())
            co_return std::nullopt;
        AuthController &auth = m_auth;
        const InvoiceRepository repository = m_repository;
        const auto getInvoice = [repository, billId](QString token) { return repository.getInvoice(token, billId); };
        InvoiceView invoice = co_await auth.authorizedRequest(getInvoice);
        co_return invoice;
    } catch (...) {
        failure = userErrorText(std::current_exception(), QStringLiteral("Failed to load the invoice."));
    }
    if (guard)
        m_steps.show(*failure);
    co_return std::nullopt;
}

void InvoiceShareActions::saveInvoicePdf(const InvoiceView &invoice, const QString &savedText) const
{
    const auto render = [&invoice] { return buildInvoicePdf(invoice); };
    m_steps.savePdf(
        render, invoiceFileName(invoice), [savedText](const QString &) { return savedText; },
        QStringLiteral("Could not save the PDF."));
}

QCoro::Task<> InvoiceShareActions::downloadInvoice(QString billId)
{
    QPointer<InvoiceShareActions> guard(this);
    try {
        const std::optional<InvoiceView> invoice = co_await fetchInvoice(billId);
        if (!guard || !invoice || !m_steps.host())
            co_return;
        saveInvoicePdf(*invoice, QStringLiteral("Invoice PDF downloaded."));
    } catch (...) {
        if (guard)
            m_steps.show(QStringLiteral("Could not save the PDF."));
    }
}

QCoro::Task<> InvoiceShareActions::printInvoice(QString billId)
{
    QPointer<InvoiceShareActions> guard(this);
    try {
        const std::optional<PrintPreferences> preferences = m_steps.printPreferences();
        if (!preferences)
            co_return;
        const std::optional<InvoiceView> invoice = co_await fetchInvoice(billId);
        if (!guard || !invoice || !m_steps.host())
            co_return;
        const auto render = [&invoice] { return buildInvoicePdf(*invoice); };
        const QString number = invoice->bill.invoiceNumber;
        m_steps.printPdf(*preferences, render, number + QStringLiteral(".pdf"),
                         QStringLiteral("Printing invoice ") + number, QStringLiteral("Could not print the invoice."));
    } catch (...) {
        if (guard)
            m_steps.show(userErrorText(std::current_exception(), QStringLiteral("Could not print the invoice.")));
    }
}

QCoro::Task<> InvoiceShareActions::sendInvoiceViaWhatsApp(QString billId)
{
    QPointer<InvoiceShareActions> guard(this);
    // The control the action was started from: if the chat does not open, the keyboard comes back
    // there (whatever the save dialog or the failed launch did with it) and the failure is heard.
    const KeyboardReturn started;
    try {
        const std::optional<InvoiceView> invoice = co_await fetchInvoice(billId);
        if (!guard || !invoice || !m_steps.host())
            co_return;
        const std::optional<InvoiceCustomer> &customer = invoice->customer;
        const QString message = buildInvoiceWhatsAppMessage(
            customer ? std::optional<QString>(customer->name) : std::nullopt, invoice->bill.invoiceNumber,
            invoice->bill.grandTotal);
        std::optional<QString> number;
        if (customer && customer->phone && !customer->phone->trimmed().isEmpty()) {
            number = resolveSavedWhatsAppNumber(*customer->phone);
        } else {
            number = co_await promptForPhoneNumber();
            if (!guard)
                co_return;
        }
        if (!number || number->isEmpty() || !m_steps.host())
            co_return;
        // The chat opens whatever became of the file: the customer can still be written to.
        saveInvoicePdf(*invoice, QStringLiteral("Invoice PDF downloaded — attach it in WhatsApp before sending."));
        // The save dialog's loop may have seen the host go, and these actions with it.
        if (!guard || !m_steps.host())
            co_return;
        if (!launchWhatsApp(m_links, buildWhatsAppUri(message, *number)))
            started.takeBack([this, guard] {
                if (guard)
                    m_steps.show(QStringLiteral("Could not open WhatsApp."));
            });
    } catch (...) {
        if (guard)
            m_steps.show(userErrorText(std::current_exception()));
    }
}

QCoro::Task<std::optional<QString>> InvoiceShareActions::promptForPhoneNumber()
{
    if (!m_steps.host())
        co_return std::nullopt;
    const DialogOptions options;
    const Navigator::Result answer = co_await showAppDialog(m_steps.host(), new PhoneNumberDialog, options);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toString();
}

#include "moc_invoice_share_actions.cpp"
