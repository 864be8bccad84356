#pragma once

#include "core/account/account_models.h"
#include "core/billing/bill_models.h"
#include "core/returns/return_repository.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class AppTextField;
class AuthController;
class BusyButton;
class QComboBox;
class QLabel;
class QLineEdit;
class SubmitGuard;

// What the caller of the return dialog adds to the bill and accounts.
struct RecordReturnOptions {
    // Hears of the recorded return before the dialog closes; may be empty.
    std::function<void(const ReturnResult &)> onSuccess;
    // The accounts could not be loaded: the chooser says so instead of looking empty.
    bool accountsFailed = false;
};

// Records a sale return against one bill: a quantity per line (blank for none), a reason and a
// refund to an account or as store credit. On opening it loads the earlier returns, so no line
// can be returned beyond what was billed less what came back before (the billed quantity alone
// when they cannot be loaded). Only members who may manage billing can send it; while it is sent
// the button is disabled and the dialog cannot be dismissed.
class RecordReturnDialog : public QWidget {
    Q_OBJECT
public:
    RecordReturnDialog(QList<Account> accounts, AuthController &auth, Bill bill, ReturnRepository repository,
                       QString title, RecordReturnOptions options, bool canManage, QWidget *parent = nullptr);

    // How much of the bill line may still come back.
    double remainingOf(const BillItem &item) const;
    bool isLoadingEarlierReturns() const { return m_loadingReturns; }

    void submit();

private:
    QCoro::Task<> loadEarlierReturns();
    QCoro::Task<> send();
    void refresh();
    void showMessage(const QString &text);

    QPointer<AuthController> m_auth;
    Bill m_bill;
    QList<Account> m_accounts;
    ReturnRepository m_repository;
    RecordReturnOptions m_options;
    bool m_canManage = false;
    bool m_loadingReturns = true;
    // Quantities returned before, by bill line id.
    QHash<QString, double> m_returnedBefore;

    QList<QLineEdit *> m_quantities;
    AppTextField *m_reason = nullptr;
    QComboBox *m_method = nullptr;
    QWidget *m_accountBox = nullptr;
    QComboBox *m_account = nullptr;
    QLabel *m_accountsError = nullptr;
    QLabel *m_returnsError = nullptr;
    QLabel *m_message = nullptr;
    BusyButton *m_process = nullptr;
    SubmitGuard *m_guard = nullptr;
};

// Shows the dialog over context; completes when it has closed. The recorded return reaches the
// caller through options.onSuccess; a snack bar over context then says what was refunded.
QCoro::Task<> showRecordReturnDialog(const QWidget *context, QList<Account> accounts, AuthController &auth, Bill bill,
                                     ReturnRepository repository, QString title, RecordReturnOptions options);
