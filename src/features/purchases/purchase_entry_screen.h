#pragma once

#include "core/purchases/purchase_models.h"

#include <QWidget>
#include <qcorotask.h>

#include <optional>

class AppTextField;
class BusyButton;
class KeyboardSearchDropdown;
class LazyRowList;
class PurchaseCartForm;
class PurchaseEntryController;
class PurchaseTotalsView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StaleEditOffer;
class StoreSession;
class SupplierPickerField;

// The page on which a purchase is entered ("New purchase") or edited ("Edit purchase"): the
// supplier and the items on the left, reference and date, payment, notes, the edit's reason and
// the totals with the save button on the right, side by side from a column of 840 up. Saving is
// offered only to members who may manage purchases. It closes with the saved purchase.
class PurchaseEntryScreen : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseEntryScreen(const StoreSession &session, std::optional<Purchase> purchase = std::nullopt,
                                 QWidget *parent = nullptr);
    ~PurchaseEntryScreen() override;

    // None until the page has been shown once.
    PurchaseEntryController *controller() const { return m_controller; }
    // The supplier, items, notes and totals; none until the page has been shown once.
    PurchaseCartForm *form() const { return m_form; }
    bool isSideBySide() const;
    QWidget *rightGroup() const;
    QLineEdit *productSearch() const;
    KeyboardSearchDropdown *productDropdown() const;
    // The footer row offering to create the searched product; null while not offered.
    QLabel *createRowText() const;
    LazyRowList *cartRows() const;
    SupplierPickerField *supplierPicker() const;
    QComboBox *accountChoice() const { return m_account; }
    AppTextField *amountField() const { return m_amount; }
    QLabel *paymentNote() const { return m_paymentNote; }
    PurchaseTotalsView *totals() const;
    QLabel *errorLabel() const;
    BusyButton *saveButton() const;
    QPushButton *dateButton() const { return m_date; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void initialize();
    QWidget *buildReferenceCard(QWidget *parent);
    QWidget *buildPaymentCard(QWidget *parent);
    QWidget *buildReasonCard(QWidget *parent);
    void refresh();
    void refreshPayment();
    // The purchase as it now stands in place of the edit, after a save refused because it changed.
    void loadCurrentPurchase(const Json &current);
    QCoro::Task<> pickDate();
    QCoro::Task<> save();

    const StoreSession &m_session;
    std::optional<Purchase> m_purchase;
    PurchaseEntryController *m_controller = nullptr;
    PurchaseCartForm *m_form = nullptr;
    bool m_canManage = false;
    bool m_referenceTaken = false;

    QWidget *m_pending = nullptr;
    AppTextField *m_reference = nullptr;
    QPushButton *m_date = nullptr;
    QComboBox *m_account = nullptr;
    QLabel *m_paymentNote = nullptr;
    QLabel *m_recordedPayments = nullptr;
    AppTextField *m_amount = nullptr;
    QLineEdit *m_reason = nullptr;
    StaleEditOffer *m_staleOffer = nullptr;
};

// Pushes the entry page in a store scope of its own; completes with the saved purchase, or none
// when the page was left without saving.
QCoro::Task<std::optional<Purchase>> openPurchaseEntryScreen(const QWidget *context, const StoreSession &session,
                                                             std::optional<Purchase> purchase);
