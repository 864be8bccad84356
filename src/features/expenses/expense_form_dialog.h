#pragma once

#include "core/api/idempotency_key.h"
#include "core/expenses/expense_models.h"
#include "ui/widgets/form_dialog.h"

#include <QDate>
#include <QList>
#include <QPointer>

#include <qcorotask.h>

#include <optional>

class AppTextField;
class Clock;
class ExpenseController;
class PaymentAccountChoices;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// Adds an expense, or edits one with a reason. "Save" checks the amount (under its field), then
// the account, then (when editing) the reason, and runs the controller's creation or update; the
// dialog closes on success and otherwise stays open with everything entered and the error under
// it. While the request runs, "Save" and "Cancel" are disabled and the dialog cannot be dismissed.
class ExpenseFormDialog : public FormDialog {
    Q_OBJECT
public:
    ExpenseFormDialog(ExpenseController &controller, PaymentAccountChoices &accounts,
                      QList<ExpenseCategory> categories, Clock &clock, std::optional<Expense> editing,
                      QWidget *parent = nullptr);

    QDate date() const { return m_date; }
    std::optional<QString> accountId() const { return m_accountId; }

protected:
    QCoro::Task<bool> save() override;

private:
    // The fields as the expense edited holds it, the reason empty.
    void fillFromEditing();
    void refreshAccounts();
    void setDate(QDate day);
    QCoro::Task<> pickDate();

    QPointer<ExpenseController> m_controller;
    IdempotencyKey m_createKey; // every try of this dialog is one expense
    QPointer<PaymentAccountChoices> m_accounts;
    std::optional<Expense> m_editing;
    std::optional<QString> m_accountId;
    QDate m_date;
    QDate m_today; // as the dialog opened: the date picker reaches a year past it

    AppTextField *m_amount;
    QComboBox *m_category;
    QComboBox *m_account;
    QLabel *m_accountsError;
    QPushButton *m_dateButton;
    QPlainTextEdit *m_note;
    AppTextField *m_reason = nullptr;
};
