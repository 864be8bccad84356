/*
 * Turns a purchase id into a PDF that is saved or printed. savePurchase and printPurchase both go
 * through fetchDocument, which takes the active store and then awaits fetchPurchaseForShare;
 * buildPurchasePdf renders the pair inside a callback handed to m_steps. The host can be destroyed
 * during a request and takes this object with it, so after a wait the coroutines test their
 * QPointer guard before they touch a member.
 */
#include "features/purchases/purchase_share_actions.h"

#include "core/auth/auth_controller.h"
#include "core/common/safe_file_name.h"
#include "core/common/user_error_text.h"
#include "core/organization/organization_controller.h"
#include "core/purchases/purchase_pdf_builder.h"
#include "core/session/store_session.h"

#include <QPointer>
#include <QWidget>

// The session itself is not kept, but the controllers are held by reference and must outlive this
// object.
PurchaseShareActions::PurchaseShareActions(QWidget *host, const StoreSession &session)
    : QObject(host)
    , m_steps(host, session.preferences(), session.printService(), session.fileDialogs())
    , m_auth(session.auth())
    , m_organization(session.organization())
    , m_repository(session.repository<PurchaseRepository>())
{
}

// A reference that is present but empty counts as missing, so the supplier's name is used for it
// too.
QString PurchaseShareActions::documentName(const Purchase &purchase)
{
    const std::optional<QString> &reference = purchase.referenceNumber;
    return reference && !reference->isEmpty() ? *reference : purchase.supplierName;
}

QString PurchaseShareActions::fileName(const Purchase &purchase)
{
    // The extension is added last, so making the name safe cannot alter it.
    return safeFileName(documentName(purchase), QStringLiteral("purchase")) + QStringLiteral(".pdf");
}

QCoro::Task<std::optional<Purchase>> PurchaseShareActions::fetchPurchaseForShare(QString purchaseId)
{
    QPointer<PurchaseShareActions> guard(this);
    std::optional<QString> failure;
    try {
        if (!m_steps.host())
            co_return std::nullopt;
        AuthController &auth = m_auth;
        // The request owns copies of the repository and the id, so it reads nothing from this
        // object while it waits.
        const PurchaseRepository repository = m_repository;
        const auto getPurchase = [repository, purchaseId](QString token) {
            return repository.getOne(token, purchaseId);
        };
        Purchase purchase = co_await auth.authorizedRequest(getPurchase);
        co_return purchase;
    } catch (...) {
        failure = userErrorText(std::current_exception(), QStringLiteral("Failed to load the purchase."));
    }
    // Only the catch block leads here, so failure is always set. The guard comes first because
    // m_steps is destroyed together with this object.
    if (guard)
        m_steps.show(*failure);
    co_return std::nullopt;
}

QCoro::Task<std::optional<PurchaseShareActions::Document>> PurchaseShareActions::fetchDocument(QString purchaseId)
{
    QPointer<PurchaseShareActions> guard(this);
    // The store is taken before the request, so the PDF carries the one that was active when the
    // action began, even if that changes during the wait.
    std::optional<Organization> store = m_steps.host() ? m_organization.organization() : std::nullopt;
    if (!store)
        co_return std::nullopt;
    std::optional<Purchase> purchase = co_await fetchPurchaseForShare(purchaseId);
    // The guard must be tested first: the host check reads a member.
    if (!guard || !purchase || !m_steps.host())
        co_return std::nullopt;
    Document document{std::move(*purchase), std::move(*store)};
    co_return document;
}

QCoro::Task<> PurchaseShareActions::savePurchase(QString purchaseId, QString failureText)
{
    QPointer<PurchaseShareActions> guard(this);
    try {
        const std::optional<Document> document = co_await fetchDocument(purchaseId);
        if (!guard || !document)
            co_return;
        // render borrows document from this block, so it must not be called after the block has
        // ended.
        const auto render = [&document] { return buildPurchasePdf(document->purchase, document->store); };
        const auto saved = [](const QString &) { return QStringLiteral("Purchase PDF downloaded."); };
        m_steps.savePdf(render, fileName(document->purchase), saved, failureText);
    } catch (...) {
        if (guard)
            m_steps.show(failureText);
    }
}

QCoro::Task<> PurchaseShareActions::downloadPurchase(QString purchaseId)
{
    // Not a coroutine itself: it passes on savePurchase's task, whose frame owns the moved id.
    return savePurchase(std::move(purchaseId), QStringLiteral("Could not save the PDF."));
}

QCoro::Task<> PurchaseShareActions::sharePurchase(QString purchaseId)
{
    return savePurchase(std::move(purchaseId), QStringLiteral("Could not share the purchase PDF."));
}

QCoro::Task<> PurchaseShareActions::printPurchase(QString purchaseId)
{
    QPointer<PurchaseShareActions> guard(this);
    const QString failureText = QStringLiteral("Could not print the purchase.");
    try {
        // Asked for before the fetch, so without preferences the action ends before any request is
        // sent.
        const std::optional<PrintPreferences> preferences = m_steps.printPreferences();
        if (!preferences)
            co_return;
        const std::optional<Document> document = co_await fetchDocument(purchaseId);
        if (!guard || !document)
            co_return;
        const auto render = [&document] { return buildPurchasePdf(document->purchase, document->store); };
        // The job and its message carry the number as written; only a file name needs it safe.
        const QString name = documentName(document->purchase);
        // A reference "PO/12" gives the job name "PO/12.pdf" and the message "Printing PO/12".
        m_steps.printPdf(*preferences, render, name + QStringLiteral(".pdf"), QStringLiteral("Printing ") + name,
                         failureText);
    } catch (...) {
        if (guard)
            m_steps.show(userErrorText(std::current_exception(), failureText));
    }
}

#include "moc_purchase_share_actions.cpp"
