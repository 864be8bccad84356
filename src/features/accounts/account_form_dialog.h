#pragma once

#include "core/accounts/account_controller.h"
#include "core/accounts/account_models.h"
#include "core/api/idempotency_key.h"

#include "ui/widgets/form_dialog.h"

#include <QPointer>

#include <qcorotask.h>

#include <optional>

class AppTextField;
class AppTheme;

// Adds an account of a type page's type, or edits one: the name; for a bank account the bank
// name and the three optional bank fields; when adding, the opening balance. Saves through the
// page's controller and stays open with its error when the back-end refuses.
class AccountFormDialog : public FormDialog {
    Q_OBJECT
public:
    AccountFormDialog(const AppTheme &theme, AccountController *controller, QString accountType,
                      std::optional<Account> editing, QWidget *parent = nullptr);

protected:
    QCoro::Task<bool> save() override;

private:
    bool validate();
    AccountInput input() const;
    // The fields as the account edited holds it.
    void fillFromEditing();

    QPointer<AccountController> m_controller;
    QString m_accountType;
    std::optional<Account> m_editing;
    IdempotencyKey m_createKey; // every try of this dialog is one account
    AppTextField *m_name;
    AppTextField *m_bankName = nullptr;
    AppTextField *m_holder = nullptr;
    AppTextField *m_ifsc = nullptr;
    AppTextField *m_branch = nullptr;
    AppTextField *m_openingBalance = nullptr;
};

// Opens the form over context; adding when editing is none. Completes when the dialog closes.
// No defaulted arguments: GCC 12 destroys a defaulted argument twice inside a co_await expression.
QCoro::Task<> showAccountFormDialog(const QWidget *context, AccountController *controller, QString accountType,
                                    std::optional<Account> editing);
