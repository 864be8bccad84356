#pragma once

#include "core/invoice/invoice_models.h"
#include "core/invoice/invoice_repository.h"
#include "ui/printing/pdf_share_steps.h"

#include <QObject>
#include <QPointer>

#include <optional>

#include <qcorotask.h>

class AuthController;
class LinkOpener;
class QWidget;
class StoreSession;

// Turns a saved bill into a shared invoice for the page that hosts it: save the PDF, print it on
// the saved printer, or send it through WhatsApp. Each action fetches the invoice afresh, runs to
// its end on its own, catches its own failures and reports them in the host's snack bars while
// the host lives. It is the host's child, so a closed host ends its actions at their next step.
class InvoiceShareActions : public QObject {
    Q_OBJECT
public:
    InvoiceShareActions(QWidget *host, const StoreSession &session);

    // The invoice of the bill, or nothing after a failure (already reported).
    QCoro::Task<std::optional<InvoiceView>> fetchInvoice(QString billId);
    // Offers the invoice PDF through the save dialog under its invoice number.
    QCoro::Task<> downloadInvoice(QString billId);
    // Prints the invoice on the saved printer without a dialog.
    QCoro::Task<> printInvoice(QString billId);
    // Saves the PDF, then opens a WhatsApp chat with the customer (asking for the number when the
    // bill has none) with the invoice message prefilled.
    QCoro::Task<> sendInvoiceViaWhatsApp(QString billId);
    // The "Customer phone number" dialog: a number in international digits, or nothing.
    QCoro::Task<std::optional<QString>> promptForPhoneNumber();

private:
    // Renders the invoice and offers it through the save dialog under its number, then says
    // savedText, or that it could not be saved; a cancelled dialog says nothing.
    void saveInvoicePdf(const InvoiceView &invoice, const QString &savedText) const;

    PdfShareSteps m_steps;
    AuthController &m_auth;
    InvoiceRepository m_repository;
    LinkOpener &m_links;
};
