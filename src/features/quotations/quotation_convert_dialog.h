#pragma once

#include "core/accounts/account_models.h"
#include "core/billing/bill_models.h"
#include "ui/widgets/form_dialog.h"

#include <QList>
#include <QPointer>

class AppTextField;
class ConversionTotalView;
class QComboBox;
class QLabel;
class QuotationsListController;

// Asks before a pending document becomes a numbered bill, with an optional payment into one of
// the accounts: the amount typed, or the document's total when the amount is left empty, with
// what stays due said before the bill is made. A success closes it with the bill made, a refusal
// keeps it open with the text.
class QuotationConvertDialog : public FormDialog {
    Q_OBJECT
public:
    static constexpr int width = 380;

    // accountsFailed: the accounts could not be loaded, which the dialog says under the chooser.
    QuotationConvertDialog(Bill document, QList<Account> accounts, bool accountsFailed,
                           QuotationsListController &controller, QWidget *parent = nullptr);

Q_SIGNALS:
    // The conversion request starts (true) or ends (false).
    void runningChanged(bool running);

private:
    void refresh();
    QCoro::Task<bool> save() override;

    Bill m_document;
    QPointer<QuotationsListController> m_controller;
    QComboBox *m_account;
    AppTextField *m_amount;
    QLabel *m_amountError;
    ConversionTotalView *m_total;
};
