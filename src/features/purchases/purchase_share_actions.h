#pragma once

#include "core/organization/organization_models.h"
#include "ui/printing/pdf_share_steps.h"
#include "core/purchases/purchase_models.h"
#include "core/purchases/purchase_repository.h"

#include <QObject>

#include <optional>

#include <qcorotask.h>

class AuthController;
class OrganizationController;
class QWidget;
class StoreSession;

// Saves, shares or prints a saved purchase's PDF for the page that hosts it. Each action fetches
// the purchase afresh, renders it in the active store's name, catches its own failures and
// reports them in the host's snack bars while the host lives; without an active store it ends
// silently. It is the host's child.
class PurchaseShareActions : public QObject {
    Q_OBJECT
public:
    PurchaseShareActions(QWidget *host, const StoreSession &session);

    // The purchase, or nothing after a failure (already reported).
    QCoro::Task<std::optional<Purchase>> fetchPurchaseForShare(QString purchaseId);
    // Offers the PDF through the save dialog.
    QCoro::Task<> downloadPurchase(QString purchaseId);
    // The same save, with its own failure message.
    QCoro::Task<> sharePurchase(QString purchaseId);
    // Prints the PDF on the saved printer without a dialog.
    QCoro::Task<> printPurchase(QString purchaseId);

    // The reference number, or the supplier's name when there is none: the document's name in
    // the print job and its messages.
    static QString documentName(const Purchase &purchase);
    // The document's name made safe for a file, with ".pdf".
    static QString fileName(const Purchase &purchase);

private:
    // A purchase fetched afresh and the active store it is rendered in.
    struct Document {
        Purchase purchase;
        Organization store;
    };

    // Nothing without an active store, after a failed fetch (already reported) or once the host
    // has gone.
    QCoro::Task<std::optional<Document>> fetchDocument(QString purchaseId);
    QCoro::Task<> savePurchase(QString purchaseId, QString failureText);

    PdfShareSteps m_steps;
    AuthController &m_auth;
    OrganizationController &m_organization;
    PurchaseRepository m_repository;
};
