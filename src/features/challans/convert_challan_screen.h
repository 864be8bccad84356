#pragma once

#include "core/accounts/account_models.h"
#include "core/api/idempotency_key.h"
#include "core/billing/bill_models.h"
#include "core/challans/delivery_challan_models.h"
#include "core/customers/customer_models.h"

#include <QList>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class AlertLabel;
class AppTextField;
class BillPreviewCheck;
class BusyButton;
class ConversionTotalView;
class Debouncer;
class CustomerPickerField;
class QComboBox;
class QLabel;
class StoreSession;
class SubmitGuard;

// Turns one open delivery challan into a sales bill: a price for every line, the customer, an
// optional bill discount and one optional payment. The back-end previews the bill as it stands
// (the bill form's own check) from the moment the page opens: what it would refuse (a product
// without the HSN code a registered customer's bill needs) is said at once, and "Convert to bill"
// is not offered until that changes; once every line has a price the page shows the total with
// tax and what stays due. Only members who may manage billing can convert. A conversion the
// back-end refuses is not offered again until something on the page changes; one that could not
// reach it is. After the conversion the page shows the new invoice and what stays due, and
// closes, however that note is closed.
class ConvertChallanScreen : public QWidget {
    Q_OBJECT
public:
    ConvertChallanScreen(const StoreSession &session, DeliveryChallan challan, QWidget *parent = nullptr);

    const QList<CartLine> &cart() const { return m_cart; }
    const std::optional<Customer> &customer() const { return m_customer; }
    // The total with tax of the latest preview; none before one answered.
    std::optional<double> previewTotal() const;
    BillPreviewCheck *check() const { return m_check; }
    // The accounts and the challan's customer have been asked for and answered, either way.
    bool pickersLoaded() const { return m_pickersLoaded; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void initialize();
    QCoro::Task<> loadPickers();
    void refreshAccounts();
    // The prices, the customer or the discount changed: the line amounts, then a new check.
    void refreshTotals();
    // The payment changed: a refusal of the conversion no longer holds.
    void paymentChanged();
    // The total and the error line from the check and the last conversion, and whether
    // "Convert to bill" is offered.
    void refreshCheck();
    // The bill as it would be sent now, without its payment.
    CreateBillInput billInput() const;
    // What the page holds to convert with (prices, customer, discount, payment), compared with
    // what it opened with.
    Json draft() const;
    // Every line has a price that can be sent.
    bool isPriced() const;
    // Why the bill discount cannot be sent; none while it can.
    std::optional<QString> discountProblem() const;
    // What the conversion says; refused: the back-end refused it as the page stands.
    void showError(const QString &text, bool refused = false);
    void convert();
    QCoro::Task<> submit();

    const StoreSession &m_session;
    DeliveryChallan m_challan;
    QList<CartLine> m_cart;
    std::optional<Customer> m_customer;
    std::optional<double> m_discount;
    std::optional<QString> m_accountId;
    QList<Account> m_accounts;
    bool m_accountsFailed = false;
    bool m_initialized = false;
    bool m_pickersLoaded = false;
    bool m_canManage = false;

    QList<QLabel *> m_lineAmounts;
    CustomerPickerField *m_picker = nullptr;
    QComboBox *m_account = nullptr;
    QLabel *m_accountsError = nullptr;
    AppTextField *m_amount = nullptr;
    ConversionTotalView *m_total = nullptr;
    Debouncer *m_previewDelay = nullptr;
    BillPreviewCheck *m_check = nullptr;
    AlertLabel *m_error = nullptr;
    QString m_errorText;
    bool m_conversionRefused = false;
    BusyButton *m_convert = nullptr;
    SubmitGuard *m_guard = nullptr;
    IdempotencyKey m_convertKey; // every try on this page is one conversion
    Json m_openedDraft;
};
