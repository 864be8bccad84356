#pragma once

#include "core/accounts/account_models.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <optional>
#include <utility>

class AlertLabel;
class AppTextField;
class AuthController;
class BusyButton;
class QComboBox;
class QLabel;
class QLineEdit;
class SubmitGuard;

// A line of the document that may come back, and how much of it the document holds.
struct ReturnableLine {
    QString id;
    QString productName;
    double quantity = 0;
};

// The words that tell a sale return from a purchase return on screen.
struct ReturnDialogTexts {
    QString title;
    QString heldWord; // "billed", "purchased"
    QString documentWord; // "bill", "purchase"
    QString submit;
    QString accountChoice;
    QString noteChoice;
    QString noteMethod; // the wire value of noteChoice
    QString noteCredit; // what the note leaves beyond the document's due: "store credit"
    QString pickAccount;
    QString earlierFailed; // when the earlier returns cannot be loaded, for a failure not the back-end's
    QString sendFailed; // when the return fails, for a failure not the back-end's
};

// What was paid on the document: a refund to an account goes no higher, the rest comes off its
// due. What the document still owes: a note comes off it first, only the rest is the party's
// credit, which the dialog says while the note is chosen. Where no saved party can hold credit
// the refund to an account is offered first, and either noteRefused says why the note may not be
// issued at all (said while it is chosen, and in place of sending it) or noteLimit how far it may
// go (said in place of what it leaves as credit).
struct ReturnDocumentMoney {
    double paid = 0;
    double due = 0;
    QString noteRefused;
    QString noteLimit;
    // Said before the return is sent when it will not lower GST (a credit note past its time
    // limit); empty otherwise.
    QString taxNotice;
    // Why nothing can come back against the document yet (it is dated after today), said as the
    // dialog opens in place of sending; empty otherwise.
    QString returnRefused;
};

// How a recorded note settled, as the page says it once the dialog has closed: "Credit note
// CN-0003 of ₹250.00: ₹100.00 came off the bill's due, ₹150.00 is store credit."; none when none
// of it came off the document's due. note: "Credit note CN-0003"; credit as in ReturnDialogTexts.
std::optional<QString> noteSettlementText(const QString &note, double amount, double offDue,
                                          const QString &documentWord, const QString &credit);

// A checked return, ready to send: the lines in document order, the trimmed reason, the method
// and the account only for a refund to one.
struct ReturnChoice {
    QList<std::pair<QString, double>> lines; // line id, quantity
    QString reason;
    QString refundMethod;
    std::optional<QString> accountId;
};

// The return dialog both kinds share: a quantity per line (blank for none), a reason and a refund
// to an account or as a note. The refund to an account says it goes no higher than what was paid
// on the document; with nothing paid the note is chosen first, where it may be issued. What the
// document gives to say (how a note settles, a return that will not lower GST) stands above the
// submit button before anything is sent. On opening it loads the earlier returns, with the submit button
// disabled meanwhile, so no line can go back beyond what the document holds less what came back
// before (what the document holds alone when they cannot be loaded, which it says). Only members
// who may manage the document can send; while a return is sent the button is disabled and the
// dialog cannot be dismissed. A refused return keeps the dialog open with the message.
class ReturnDialog : public QWidget {
    Q_OBJECT
public:
    bool isLoadingEarlierReturns() const { return m_loadingReturns; }

    void submit();

protected:
    ReturnDialog(ReturnDialogTexts texts, QList<ReturnableLine> lines, QList<Account> accounts, bool accountsFailed,
                 ReturnDocumentMoney money, bool canManage, AuthController &auth, QWidget *parent);

    // Call once the subclass is built.
    void startLoadingEarlierReturns();
    // What came back before, by line id.
    virtual QCoro::Task<QHash<QString, double>> loadReturnedBefore() = 0;
    // Sends the return and keeps what it needs of the reply; raises what the request raised.
    virtual QCoro::Task<> record(ReturnChoice choice) = 0;

    // Raises the signed-out state error when the session is gone.
    AuthController &auth() const;

private:
    QCoro::Task<> loadEarlierReturns();
    QCoro::Task<> send();
    // The choice, or none after saying why it cannot go.
    std::optional<ReturnChoice> checkedChoice();
    void refresh();
    void showMessage(const QString &text);

    ReturnDialogTexts m_texts;
    QList<ReturnableLine> m_lines;
    QPointer<AuthController> m_auth;
    bool m_canManage = false;
    bool m_loadingReturns = true;
    QHash<QString, double> m_returnedBefore;

    QList<QLineEdit *> m_quantities;
    AppTextField *m_reason = nullptr;
    QComboBox *m_method = nullptr;
    QWidget *m_accountBox = nullptr;
    QComboBox *m_account = nullptr;
    QLabel *m_refundLimit = nullptr;
    QString m_noteRefused;
    QString m_returnRefused;
    QLabel *m_noteEffect = nullptr;
    AlertLabel *m_returnsError = nullptr;
    AlertLabel *m_message = nullptr;
    BusyButton *m_submit = nullptr;
    SubmitGuard *m_guard = nullptr;
};
