#pragma once

#include "core/accounts/account_models.h"

#include <QList>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class AppTextField;
class BusyButton;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SubmitGuard;

// What the dialogs that pay or settle from a party's statement share, 380 wide: the title,
// "Outstanding due: ₹…" when there is a due, a drop-down, an amount field, the message in the
// error colour, and "Cancel" with the filled action button. The action runs one request at a time; while it runs
// the buttons are disabled and the dialog cannot be dismissed. Success closes the dialog with
// true; a failure keeps it open with the message.
class SettlementDialog : public QWidget {
    Q_OBJECT
public:
    void submit();

    QString message() const;
    QComboBox *choice() const { return m_choice; }
    AppTextField *amountField() const { return m_amount; }

protected:
    struct Texts {
        QString name;         // the object name
        QString title;
        QString choiceLabel;  // "Account"
        QString amountLabel;  // "Amount"
        QString actionText;   // "Record payment"
    };
    SettlementDialog(const Texts &texts, std::optional<double> due, QWidget *parent = nullptr);

    // Where a subclass adds fields below the amount.
    QVBoxLayout *fieldColumn() const { return m_fields; }
    // Lists accounts in the drop-down by name, the first one chosen.
    void offerAccounts(const QList<Account> &accounts);
    // Adds "Note (optional)" below the amount.
    AppTextField *addNoteField();
    // Shows under the amount field why an amount above 0 may not be sent (or clears it); true
    // when it may.
    bool amountWithinLimits(double amount);
    void showMessage(const QString &text);
    // Checks the input and sends it (through send()), or shows why not.
    virtual QCoro::Task<> save() = 0;
    // Waits for request: closes the dialog with true when it succeeds, else shows the error (the
    // back-end's message, or failure).
    QCoro::Task<> send(QCoro::Task<> request, QString failure);

private:
    QComboBox *m_choice;
    AppTextField *m_amount;
    QVBoxLayout *m_fields;
    QLabel *m_message;
    QPushButton *m_cancel;
    BusyButton *m_action;
    SubmitGuard *m_guard;
};
