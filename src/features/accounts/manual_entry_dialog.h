#pragma once

#include "core/accounts/account_controller.h"
#include "core/accounts/account_models.h"
#include "core/api/idempotency_key.h"

#include "ui/widgets/form_dialog.h"

#include <QPointer>

#include <qcorotask.h>

class AppTextField;
class AppTheme;
class QComboBox;

// Posts capital brought in, a withdrawal or an expense to one account through the page's
// controller; stays open with the controller's error when the back-end refuses.
class ManualEntryDialog : public FormDialog {
    Q_OBJECT
public:
    ManualEntryDialog(const AppTheme &theme, Account account, AccountController *controller,
                      QWidget *parent = nullptr);

    // The entry types with their labels, in the order offered.
    static QList<std::pair<ManualTransactionType, QString>> typeLabels();

protected:
    QCoro::Task<bool> save() override;

private:
    Account m_account;
    QPointer<AccountController> m_controller;
    IdempotencyKey m_entryKey; // every try of this dialog is one entry
    QComboBox *m_type;
    AppTextField *m_amount;
    AppTextField *m_note;
};

// Opens the dialog over context; completes when it closes.
QCoro::Task<> showManualEntryDialog(const QWidget *context, Account account, AccountController *controller);
