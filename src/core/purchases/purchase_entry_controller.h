#pragma once

#include "core/accounts/account_models.h"
#include "core/accounts/account_repository.h"
#include "core/api/idempotency_key.h"
#include "core/purchases/purchase_cart_controller.h"

#include <QDate>

// One purchase being entered or edited: the cart and supplier, the supplier's reference, the
// IST purchase date, at most one payment made now from a money account, the notes and, for an
// edit, its reason. While the amount paid follows the total, it is the latest preview's grand
// total, or the estimate before one arrives.
class PurchaseEntryController : public PurchaseCartController {
    Q_OBJECT
public:
    PurchaseEntryController(PurchaseRepository purchases, ProductRepository products, AccountRepository accounts,
                            AuthController &auth, Clock &clock, std::optional<Purchase> purchase = std::nullopt,
                            QObject *parent = nullptr);

    const std::optional<Purchase> &purchase() const { return m_purchase; }
    bool isEditing() const { return m_purchase.has_value(); }

    const QList<Account> &accounts() const { return m_accounts; }
    bool accountsFailed() const { return m_accountsFailed; }
    std::optional<QString> paymentAccountId() const { return m_paymentAccountId; }
    std::optional<double> paymentAmount() const { return m_paymentAmount; }
    bool paymentAmountAuto() const { return m_paymentAmountAuto; }
    bool isPaymentAmountUnreadable() const { return m_paymentAmountUnreadable; }
    // Why the amount paid now cannot be sent; none while it can (0 or less sends no payment).
    std::optional<QString> paymentAmountProblem() const;
    // An edited purchase paid more than once keeps its payments as recorded: they are listed,
    // not editable, and an edit leaves them alone.
    bool keepsRecordedPayments() const;

    QString referenceNumber() const { return m_referenceNumber; }
    QDate purchaseDate() const { return m_purchaseDate; }
    QString editReason() const { return m_editReason; }

    // Never raises. An edit's purchase is copied first, then the accounts are fetched; the
    // preview is asked for at once after.
    QCoro::Task<> load();

    void setPaymentAccount(std::optional<QString> accountId);
    // The amount field's text: empty is no amount, text that is not a number is refused on
    // saving. Either way the amount stops following the total.
    void setPaymentAmount(const QString &text);
    void setReferenceNumber(const QString &text);
    void setPurchaseDate(QDate date);
    // No notification.
    void setEditReason(const QString &text) { m_editReason = text; }

    // Never raises: the saved purchase, or none with the error kept.
    QCoro::Task<std::optional<Purchase>> submit();
    // Puts the purchase as it now stands (staleEditCurrent()'s) in place of the one being edited,
    // and of everything typed into its edit.
    void loadCurrentPurchase(Purchase current);

protected:
    void previewArrived(const PurchasePreview &preview) override;
    // Adds the reference, the date, the payment (an amount that follows the total only as such)
    // and the reason of an edit.
    Json draft() const override;

private:
    PurchaseInput buildInput() const;
    void copyPurchase(const Purchase &purchase);

    AccountRepository m_accountRepository;
    std::optional<Purchase> m_purchase;
    QList<Account> m_accounts;
    bool m_accountsFailed = false;
    std::optional<QString> m_paymentAccountId;
    std::optional<double> m_paymentAmount;
    bool m_paymentAmountAuto = true;
    bool m_paymentAmountUnreadable = false;
    QString m_referenceNumber;
    QDate m_purchaseDate;
    QString m_editReason;
    IdempotencyKey m_createKey; // the document's: every try of this save is one document
};
