#pragma once

#include "core/parties/party_models.h"

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class AppTextField;
class BusyButton;
class PartyPaymentListController;
class PartyPickerField;
class PaymentAccountChoices;
class QComboBox;
class QLabel;
class QPushButton;
class StoreSession;
class SubmitGuard;

// The dialog that records one payment in (from a customer, or a walk-in payer named by the
// note) or out (to a picked supplier, or to a party named by the typed text). "Save" checks the
// amount, then the account, then the party, and runs the controller's creation; the dialog
// closes on success and otherwise stays open with everything typed and the error under it.
// While the request runs, "Save" and "Cancel" are disabled and the dialog cannot be dismissed.
class PartyPaymentDialog : public QWidget {
    Q_OBJECT
public:
    enum class Direction { In, Out };

    struct Wording {
        QString title;        // "Record a payment-in"
        QString accountLabel; // "Received into account"
    };

    PartyPaymentDialog(const StoreSession &session, Direction direction, Wording wording,
                       PartyPaymentListController &controller, PaymentAccountChoices &accounts,
                       QWidget *parent = nullptr);

    void submit();
    std::optional<QString> accountId() const { return m_accountId; }

private:
    void onPartyChanged(const std::optional<Party> &party);
    void refreshAccounts();
    void showError(const QString &text);
    QCoro::Task<> save();

    Direction m_direction;
    QPointer<PartyPaymentListController> m_controller;
    QPointer<PaymentAccountChoices> m_accounts;
    std::optional<Party> m_party;
    // Payments out: the picker's text as the user last typed it; cleared with the pick.
    QString m_typedName;
    std::optional<QString> m_accountId;

    PartyPickerField *m_picker;
    QComboBox *m_account;
    QLabel *m_accountsError;
    AppTextField *m_amount;
    AppTextField *m_note;
    QLabel *m_error;
    QPushButton *m_cancel;
    BusyButton *m_save;
    SubmitGuard *m_guard;
};
