#pragma once

#include "core/accounts/account_models.h"
#include "core/common/request_generation.h"
#include "core/purchases/purchase_models.h"
#include "core/purchases/purchase_repository.h"

#include <QList>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class DocumentPageBody;
class PaymentAccountChoices;
class PurchaseShareActions;
class QToolButton;
class StoreSession;
class TitledPage;

// The page of one saved purchase: supplier, reference and date, lines with their tax rates,
// totals, paid and due, notes, and the PDF to download, print or share. Members who may manage
// purchases return items to the supplier, edit it on the entry page or delete it with a reason.
// It loads the purchase and the store's accounts (the refund accounts) side by side when first
// shown, and the purchase again after an edit or a return.
class PurchaseDetailScreen : public QWidget {
    Q_OBJECT
public:
    PurchaseDetailScreen(const StoreSession &session, QString purchaseId, QWidget *parent = nullptr);

    QString purchaseId() const { return m_purchaseId; }
    const std::optional<Purchase> &purchase() const { return m_purchase; }
    const QList<Account> &accounts() const;
    bool isLoading() const { return m_loading; }
    std::optional<QString> errorText() const { return m_error; }
    bool isDeleting() const { return m_deleting; }

    // " @ CGST 9% + SGST 9%": the line's rates above zero, each with its own digits.
    static QString taxLabel(const PurchaseItemView &item);
    // Why a purchase with returns offers no edit or deletion.
    static QString purchaseWithReturnsText();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The failure, if any; reportStale says it in a snack bar while a purchase is on screen.
    QCoro::Task<std::optional<QString>> load(bool reportStale = true);
    QCoro::Task<> edit();
    QCoro::Task<> returnItems();
    void confirmDelete();
    void refresh();
    QWidget *buildPurchaseView(const Purchase &purchase);

    const StoreSession &m_session;
    QString m_purchaseId;
    PurchaseRepository m_repository;
    PurchaseShareActions *m_share = nullptr;
    RequestGeneration m_loads;
    bool m_loadStarted = false;
    bool m_loading = false;
    bool m_deleting = false;
    std::optional<QString> m_error;
    std::optional<Purchase> m_purchase;
    PaymentAccountChoices *m_accounts = nullptr;

    TitledPage *m_page = nullptr;
    QToolButton *m_returnAction = nullptr;
    QToolButton *m_editAction = nullptr;
    QToolButton *m_deleteAction = nullptr;
    DocumentPageBody *m_body = nullptr;
};
