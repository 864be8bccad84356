#pragma once

#include "core/invoices/invoice_document.h"
#include "core/invoice/invoice_repository.h"
#include "core/purchases/purchase_repository.h"
#include "ui/printing/pdf_share_steps.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <qcorotask.h>

class AuthController;
class OrganizationController;
class StoreSession;

// Saves one register document's PDF through the save dialog: a sale's invoice as the store
// prints it, a purchase's record, or a return drawn from the register's own row. Every failure
// (a request, the sign-in's renewal, the rendering, the save) says the back-end's message or
// "Could not print this document." in a snack bar of the host; so does a type it cannot render
// and a missing store, and nothing is saved then. Several documents may be under way at once,
// each once.
class InvoiceDocumentPrinter : public QObject {
    Q_OBJECT
public:
    static inline const QString failureText = QStringLiteral("Could not print this document.");

    InvoiceDocumentPrinter(QWidget *host, const StoreSession &session);

    // The ids whose PDF is being made.
    const QSet<QString> &printingIds() const { return m_printing; }

    // The number with every character but A-Z, a-z, 0-9 and "-" as "_", made safe as a file name
    // ("document" when nothing is left), then ".pdf".
    static QString fileNameFor(const QString &number);

    // Does nothing for a document already under way. Finishes when the save has ended.
    QCoro::Task<> print(InvoiceDocument document);

Q_SIGNALS:
    void changed();

private:
    PdfShareSteps m_steps;
    AuthController &m_auth;
    OrganizationController &m_organization;
    InvoiceRepository m_invoices;
    PurchaseRepository m_purchases;
    QSet<QString> m_printing;
};
