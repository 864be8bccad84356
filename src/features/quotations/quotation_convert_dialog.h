#pragma once

#include "core/accounts/account_models.h"
#include "core/billing/bill_models.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

class AppTextField;
class BusyButton;
class QComboBox;
class QLabel;
class QPushButton;
class QuotationsListController;
class SubmitGuard;

// Asks before a pending document becomes a numbered bill, with an optional payment into one of
// the accounts. While the conversion runs, "Convert" is busy, "Cancel" is disabled and the dialog
// cannot be dismissed; a success closes it with true, a refusal keeps it open with the text.
class QuotationConvertDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 380;

    // accountsFailed: the accounts could not be loaded, which the dialog says under the chooser.
    QuotationConvertDialog(Bill document, QList<Account> accounts, bool accountsFailed,
                           QuotationsListController &controller, QWidget *parent = nullptr);

    void submit();

Q_SIGNALS:
    // The conversion request starts (true) or ends (false).
    void runningChanged(bool running);

private:
    void refresh();
    QCoro::Task<> convert(ConvertQuotationInput input);

    Bill m_document;
    QPointer<QuotationsListController> m_controller;
    QComboBox *m_account;
    AppTextField *m_amount;
    QLabel *m_amountError;
    QLabel *m_error;
    QPushButton *m_cancel;
    BusyButton *m_convert;
    SubmitGuard *m_guard;
};
