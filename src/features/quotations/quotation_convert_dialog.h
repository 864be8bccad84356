#pragma once

#include "core/accounts/account_models.h"
#include "core/billing/bill_models.h"
#include "ui/widgets/form_dialog.h"

#include <QList>
#include <QPointer>

class AppTextField;
class BillPreviewCheck;
class ConversionTotalView;
class QComboBox;
class QLabel;
class QuotationsListController;
class StoreSession;

// Asks before a pending document becomes a numbered bill, with an optional payment into one of
// the accounts: the amount typed, or the document's total when the amount is left empty, with
// what stays due said before the bill is made. As it opens it asks the back-end whether the bill
// could be made (the bill form's own check): a refusal (a product without the HSN code a
// registered customer's bill needs) is said at once and Convert is not offered. A success closes
// it with the bill made; a failure keeps it open with the text, and Convert stays for another try
// unless the back-end refused the payment as typed, until that changes.
class QuotationConvertDialog : public FormDialog {
    Q_OBJECT
public:
    static constexpr int width = 380;

    // accountsFailed: the accounts could not be loaded, which the dialog says under the chooser.
    QuotationConvertDialog(const StoreSession &session, Bill document, QList<Account> accounts, bool accountsFailed,
                           QuotationsListController &controller, QWidget *parent = nullptr);

    BillPreviewCheck *check() const { return m_check; }

Q_SIGNALS:
    // The conversion request starts (true) or ends (false).
    void runningChanged(bool running);

private:
    void refresh();
    // Says the check's refusal, and offers Convert only while nothing refused stands.
    void refreshRefusal();
    QCoro::Task<bool> save() override;

    Bill m_document;
    QPointer<QuotationsListController> m_controller;
    BillPreviewCheck *m_check;
    // The back-end refused the latest conversion as the payment stands.
    bool m_conversionRefused = false;
    QComboBox *m_account;
    AppTextField *m_amount;
    QLabel *m_amountError;
    ConversionTotalView *m_total;
};
