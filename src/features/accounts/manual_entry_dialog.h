#pragma once

#include "core/accounts/account_controller.h"
#include "core/accounts/account_models.h"

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

class AppTextField;
class AppTheme;
class BusyButton;
class QComboBox;
class QLabel;
class QPushButton;
class SubmitGuard;

// Posts capital brought in, a withdrawal or an expense to one account through the page's
// controller; stays open with the controller's error when the back-end refuses.
class ManualEntryDialog : public QWidget {
    Q_OBJECT
public:
    ManualEntryDialog(const AppTheme &theme, Account account, AccountController *controller,
                      QWidget *parent = nullptr);

    // The entry types with their labels, in the order offered.
    static QList<std::pair<ManualTransactionType, QString>> typeLabels();

private:
    void submit();
    QCoro::Task<> save();

    Account m_account;
    QPointer<AccountController> m_controller;
    QComboBox *m_type;
    AppTextField *m_amount;
    AppTextField *m_note;
    QLabel *m_error;
    QPushButton *m_cancel;
    BusyButton *m_save;
    SubmitGuard *m_guard;
};

// Opens the dialog over context; completes when it closes.
QCoro::Task<> showManualEntryDialog(const QWidget *context, Account account, AccountController *controller);
