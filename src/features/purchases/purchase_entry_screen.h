#pragma once

#include "core/purchase/purchase_models.h"
#include "platform/time/clock.h"

#include "build_settings.h"

#include <QHash>
#include <QWidget>
#include <qcorotask.h>

#include <optional>

class AppTextField;
class BusyButton;
class CircularProgressIndicator;
class KeyboardSearchDropdown;
class PurchaseCartRow;
class PurchaseEntryController;
class PurchaseTotalsView;
class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class SubmitGuard;
class SupplierPickerField;
class SyncedTextField;
class TitledPage;

// The page on which a purchase is entered ("New purchase") or edited ("Edit purchase"): the
// supplier and the items on the left, reference and date, payment, notes, the edit's reason and
// the totals with the save button on the right, side by side from a column of 840 up. Saving is
// offered only to members who may manage purchases. It closes with the saved purchase.
class PurchaseEntryScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideBySideWidth = 840;
    static constexpr int kRightGroupWidth = 340;

    explicit PurchaseEntryScreen(std::optional<Purchase> purchase = std::nullopt,
                                 QString baseUrl = BuildSettings::apiBaseUrl(), Clock &clock = Clock::system(),
                                 QWidget *parent = nullptr);
    ~PurchaseEntryScreen() override;

    // None until the page has been shown once.
    PurchaseEntryController *controller() const { return m_controller; }
    bool isSideBySide() const { return m_sideBySide; }
    QWidget *rightGroup() const { return m_rightGroup; }
    QLineEdit *productSearch() const { return m_search; }
    KeyboardSearchDropdown *productDropdown() const { return m_dropdown; }
    // The footer row offering to create the searched product; null while not offered.
    QLabel *createRowText() const;
    QList<PurchaseCartRow *> cartRows() const;
    SupplierPickerField *supplierPicker() const { return m_supplierPicker; }
    QComboBox *accountChoice() const { return m_account; }
    AppTextField *amountField() const { return m_amount; }
    QLabel *paymentNote() const { return m_paymentNote; }
    PurchaseTotalsView *totals() const { return m_totals; }
    QLabel *errorLabel() const { return m_error; }
    BusyButton *saveButton() const { return m_save; }
    QPushButton *dateButton() const { return m_date; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initialize();
    QWidget *buildSupplierCard(QWidget *parent);
    QWidget *buildItemsCard(QWidget *parent);
    QWidget *buildReferenceCard(QWidget *parent);
    QWidget *buildPaymentCard(QWidget *parent);
    QWidget *buildNotesCard(QWidget *parent);
    QWidget *buildReasonCard(QWidget *parent);
    QWidget *buildTotalCard(QWidget *parent);
    void arrangeGroups();
    void refresh();
    void refreshSearch();
    void refreshCart();
    void refreshPayment();
    void takeLoadedFields();
    int indexOf(const QString &productId) const;
    QCoro::Task<> searchProducts(QString text);
    QCoro::Task<> createSearchedProduct();
    QCoro::Task<> pickDate();
    QCoro::Task<> save();

    std::optional<Purchase> m_purchase;
    QString m_baseUrl;
    Clock &m_clock;
    PurchaseEntryController *m_controller = nullptr;
    bool m_canManage = false;
    bool m_sideBySide = false;
    bool m_loadedFieldsTaken = false;

    TitledPage *m_page = nullptr;
    QWidget *m_pending = nullptr;
    QBoxLayout *m_groups = nullptr;
    QWidget *m_rightGroup = nullptr;
    SupplierPickerField *m_supplierPicker = nullptr;
    SyncedTextField *m_phone = nullptr;
    SyncedTextField *m_gstin = nullptr;
    QLineEdit *m_search = nullptr;
    CircularProgressIndicator *m_searchSpinner = nullptr;
    KeyboardSearchDropdown *m_dropdown = nullptr;
    QLabel *m_footerText = nullptr;
    bool m_footerOffered = false;
    QList<QString> m_shownResults;
    QLabel *m_emptyCart = nullptr;
    QScrollArea *m_cartScroll = nullptr;
    QVBoxLayout *m_cartLayout = nullptr;
    QHash<QString, PurchaseCartRow *> m_rows;
    QList<QString> m_rowOrder;
    AppTextField *m_reference = nullptr;
    QPushButton *m_date = nullptr;
    QComboBox *m_account = nullptr;
    QLabel *m_paymentNote = nullptr;
    QLabel *m_recordedPayments = nullptr;
    AppTextField *m_amount = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    PurchaseTotalsView *m_totals = nullptr;
    QLabel *m_error = nullptr;
    BusyButton *m_save = nullptr;
    SubmitGuard *m_saveGuard = nullptr;
};

// Pushes the entry page in a store scope holding the caller's store controller; completes with
// the saved purchase, or none when the page was left without saving.
QCoro::Task<std::optional<Purchase>> openPurchaseEntryScreen(const QWidget *context, std::optional<Purchase> purchase,
                                                             QString baseUrl = BuildSettings::apiBaseUrl(),
                                                             Clock &clock = Clock::system());
