/*
 * Opens the purchase-return dialog in a scripted session and checks its quantity bounds, its
 * messages, the request it sends and the result it gives. From its two bases the fixture gets the
 * server, gate and session as well as the helpers that fill in and read the dialog; open() starts
 * the dialog as a task, finds it on the navigator and normally waits for the earlier returns. By
 * default one Atta of purchase p1 has already come back, so 1 of 2 is left, and Dal still has its
 * 1. A test that needs other replies registers them before open(). Success ends the task with a
 * return, while a refusal leaves the dialog in place and the outcome unfinished.
 */
#include "purchase_return_dialog_test.h"

#include "purchase_return_session.h"

#include "features/challans/return_dialog_driver.h"
#include "features/purchase_returns/purchase_return_dialog.h"
#include "features/purchase_returns/purchase_returns_pages.h"
#include "support/accessibility_recorder.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Purchase p1 of Deccan Wholesale (a saved supplier): Atta (purchased 2) and Dal (purchased 1), paid 500 and due as
// given.
Purchase purchase(const std::optional<QString> &reference = QStringLiteral("PB-104"), double paid = 500,
                  double due = 0)
{
    // The purchase date is left at its default; only the test of a later purchase sets one.
    Purchase p;
    p.id = QStringLiteral("p1");
    // Having an id is what makes the supplier a saved one; the test of a typed supplier clears it
    // and keeps the name.
    p.supplierId = QStringLiteral("sup_1");
    p.supplierName = QStringLiteral("Deccan Wholesale");
    p.referenceNumber = reference;
    p.paidAmount = paid;
    p.dueAmount = due;
    PurchaseItemView atta;
    atta.id = QStringLiteral("i1");
    atta.productName = QStringLiteral("Atta");
    // The purchased quantity, which is the bound before earlier returns are taken off: 2 - 1
    // leaves 1 of Atta.
    atta.quantity = 2;
    PurchaseItemView dal;
    dal.id = QStringLiteral("i2");
    dal.productName = QStringLiteral("Dal");
    dal.quantity = 1;
    p.items = {atta, dal};
    return p;
}

// With this single account the tests pick none themselves, and an account refund is still sent
// with acc_cash.
QList<Account> purchaseCashAccount()
{
    Account cash;
    cash.id = QStringLiteral("acc_cash");
    cash.name = QStringLiteral("Cash");
    cash.type = QStringLiteral("CASH");
    return {cash};
}

// One of Atta came back from p1 before; a return of another purchase's line i1 does not count.
const QByteArray earlierReturns = "[" + purchaseReturnReply("pr1", "PB-104", "ACCOUNT", 118) + "," +
                                  purchaseReturnReply("pr2", "PB-200", "ACCOUNT", 118).replace(R"("p1")", R"("p2")") +
                                  "]";

// The outcome and the dialog pointer are set by open(), so a test calls it before using either.
struct PurchaseReturnDialogFixture : PurchaseReturnSession, ReturnDialogDriver {
    // Two layers: the outer value tells whether the task delivered anything, the inner optional
    // whether that was a recorded return.
    std::shared_ptr<TaskOutcome<std::optional<PurchaseReturnResult>>> outcome;

    explicit PurchaseReturnDialogFixture(const QByteArray &rights = purchaseManageRights) : PurchaseReturnSession(rights)
    {
        // Default replies. Registering the same method and path again replaces them, which is how
        // tests script refusals and delays.
        server.onJson("GET", "/purchase-returns", 200, earlierReturns);
        server.onJson("POST", "/purchase-returns", 201, purchaseReturnReply("pr9", "PB-104", "DEBIT_NOTE", 236, "DN-7"));
    }

    // Pass false for waitForEarlier when the test itself holds back the reply with the earlier
    // returns; the wait at the end could then not succeed.
    void open(Purchase opened = purchase(), QList<Account> accounts = purchaseCashAccount(), bool accountsFailed = false,
              bool waitForEarlier = true)
    {
        outcome = startTask(
            showPurchaseReturnDialog(home, session.store(), std::move(opened), std::move(accounts), accountsFailed));
        // The dialog is opened by a task, so its arrival on the navigator is awaited before the
        // pointer is taken.
        QTRY_VERIFY(qobject_cast<PurchaseReturnDialog *>(session.navigator()->topContent()));
        dialog = qobject_cast<PurchaseReturnDialog *>(session.navigator()->topContent());
        if (waitForEarlier)
            QTRY_VERIFY(!dialog->isLoadingEarlierReturns());
    }

    // Checks the item's text before choosing it by index, so a changed order of the methods fails
    // here instead of quietly recording an account refund.
    void debitNote() const
    {
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("refundMethod"))->itemText(1),
                 QStringLiteral("Issue debit note"));
        method(1);
    }

    QPushButton *record() const { return submitButton(); }

    // Leaves out the GET requests for earlier returns, so an empty result means that no return was
    // sent, whatever else was loaded.
    QList<Json> bodies() const
    {
        QList<Json> out;
        for (const RecordedRequest &r : server.requests()) {
            if (r.method == QLatin1String("POST") && r.path == QLatin1String("/purchase-returns"))
                out << Json::parse(r.body.toStdString());
        }
        return out;
    }
};

} // namespace

void PurchaseReturnDialogTest::titleNamesTheReferenceElseTheSupplier_data()
{
    QTest::addColumn<std::optional<QString>>("reference");
    QTest::addColumn<QString>("title");

    QTest::newRow("reference") << std::optional<QString>(QStringLiteral("PB-104"))
                               << QStringLiteral("Return items — PB-104");
    QTest::newRow("none") << std::optional<QString>() << QStringLiteral("Return items — Deccan Wholesale");
    // The optional does hold a value here, so testing only for its presence would give a title
    // with nothing after the dash.
    QTest::newRow("empty") << std::optional<QString>(QString()) << QStringLiteral("Return items — Deccan Wholesale");
}

void PurchaseReturnDialogTest::titleNamesTheReferenceElseTheSupplier()
{
    QFETCH(std::optional<QString>, reference);
    QFETCH(QString, title);
    PurchaseReturnDialogFixture f;
    f.open(purchase(reference));
    QCOMPARE(f.label("dialogTitle"), title);
    QCOMPARE(f.record()->text(), QStringLiteral("Record return"));
}

void PurchaseReturnDialogTest::recordWaitsForTheEarlierReturns()
{
    PurchaseReturnDialogFixture f;
    // Holds the reply at the gate, which keeps the dialog loading. The wait blocks the server's
    // handler, not the thread that runs the dialog.
    f.server.on("GET", "/purchase-returns", [&f](const httplib::Request &, httplib::Response &res) {
        f.gate.wait();
        res.set_content(earlierReturns.toStdString(), "application/json");
    });
    f.open(purchase(), purchaseCashAccount(), false, false);
    QTRY_COMPARE(f.gate.waiting(), 1);
    QVERIFY(!f.record()->isEnabled());
    f.quantity(QStringLiteral("i1"), QStringLiteral("2"));
    f.reason(QStringLiteral("Damaged"));
    // Called directly to get past the disabled button: the dialog itself must refuse while
    // loading. Without the earlier returns a quantity of 2 would look allowed, although only 1 is
    // left.
    f.dialog->submit();
    f.gate.open();
    QTRY_VERIFY(f.record()->isEnabled());
    // The early attempt is not kept for later either: loading is over and nothing has been sent.
    QVERIFY(f.bodies().isEmpty());
}

// What cannot be a quantity is refused under its field and named on sending; blank and 0 mean
// none of that line.
void PurchaseReturnDialogTest::unreadableQuantitiesAreRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problem");
    QTest::newRow("letters") << "abc" << "Enter a number.";
    // A leading number is not enough; this must not be read as 2.
    QTest::newRow("a digit then letters") << "2kg" << "Enter a number.";
    QTest::newRow("below zero") << "-1" << "Enter more than 0.";
    // Above zero, but with four decimals. The smallest step is 0.001, so the text is refused
    // rather than rounded down to none.
    QTest::newRow("below a gram") << "0.0001" << "Enter at most three decimals.";
}

void PurchaseReturnDialogTest::unreadableQuantitiesAreRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, problem);
    PurchaseReturnDialogFixture f;
    f.open();
    f.reason(QStringLiteral("Damaged"));
    // With a valid quantity for Dal and a reason given, the refusal can come only from the Atta
    // text.
    f.quantity(QStringLiteral("i2"), QStringLiteral("1"));
    f.quantity(QStringLiteral("i1"), typed);
    // The problem is shown as soon as the text is set, before anything is pressed. Pressing then
    // repeats it with the item and the field named in front.
    QCOMPARE(f.label("returnQuantityProblem:i1"), problem);
    f.press();
    QCOMPARE(f.label("returnMessage"), QStringLiteral("\"Atta\", Qty: ") + problem);
    QVERIFY(f.bodies().isEmpty());
}

void PurchaseReturnDialogTest::blankAndZeroQuantitiesAreNone()
{
    PurchaseReturnDialogFixture f;
    f.open();
    f.quantity(QStringLiteral("i1"), QStringLiteral(" "));
    f.press();
    QCOMPARE(f.label("returnMessage"), QStringLiteral("Enter a quantity for at least one item."));
    f.quantity(QStringLiteral("i1"), QStringLiteral("0"));
    f.press();
    QCOMPARE(f.label("returnMessage"), QStringLiteral("Enter a quantity for at least one item."));
    // Once Dal has a quantity, the 0 on Atta is passed over and the next complaint is the missing
    // reason, so quantities are judged before the reason.
    f.quantity(QStringLiteral("i2"), QStringLiteral("1"));
    f.press();
    QCOMPARE(f.label("returnMessage"), QStringLiteral("A reason is required."));
    QVERIFY(f.bodies().isEmpty());
}

// A refusal is heard in its own words as it appears, and new words again, while the focus stays
// on Record return.
void PurchaseReturnDialogTest::refusalsAreHeardAsTheyAppear()
{
    PurchaseReturnDialogFixture f;
    f.open();
    f.session.window.activateWindow();
    // A widget has the focus only while its window is active, so this is awaited before the button
    // is focused.
    QVERIFY(QTest::qWaitForWindowActive(&f.session.window));
    f.submitButton()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.submitButton()->hasFocus());
    const QString none = QStringLiteral("Enter a quantity for at least one item.");
    const QString tooMany = QStringLiteral("Cannot return more than 1.0 of Atta.");

    // Started after the dialog has settled, so it hears only what the key press causes.
    AccessibilityRecorder heard;
    QTest::keyClick(f.submitButton(), Qt::Key_Space);
    QCOMPARE(f.label("returnMessage"), none);
    // Compared for equality, so the message must be announced exactly once and with nothing else.
    QVERIFY2(heard.spoken() == QStringList{QStringLiteral("shown: ") + none}, qPrintable(heard.transcript()));
    f.reason(QStringLiteral("Damaged"));
    // 2 is over the 1 that is left, so the second refusal has different words from the first.
    f.quantity(QStringLiteral("i1"), QStringLiteral("2"));
    f.submitButton()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.submitButton()->hasFocus());
    // Cleared only after the focus is back on the button, so that nothing announced by the edits
    // or the focus change is counted.
    heard.clear();
    QTest::keyClick(f.submitButton(), Qt::Key_Space);
    QCOMPARE(f.label("returnMessage"), tooMany);
    QVERIFY2(heard.spoken() == QStringList{QStringLiteral("shown: ") + tooMany}, qPrintable(heard.transcript()));
    QCOMPARE(QApplication::focusWidget(), f.submitButton());
    QVERIFY(f.bodies().isEmpty());
}

void PurchaseReturnDialogTest::earlierReturnsOfThisPurchaseBoundEachLine()
{
    PurchaseReturnDialogFixture f;
    f.open();
    // The label exists even when loading succeeded, so it is its visibility that is tested.
    QCOMPARE(f.dialog->findChild<QLabel *>(QStringLiteral("earlierReturnsError"))->isVisible(), false);
    f.reason(QStringLiteral("Damaged"));
    // 2 purchased less the 1 in pr1 leaves 1. The return pr2 names the same line id i1 but belongs
    // to p2; counting it as well would leave 0 and change the message.
    f.quantity(QStringLiteral("i1"), QStringLiteral("2"));
    f.press();
    QCOMPARE(f.label("returnMessage"), QStringLiteral("Cannot return more than 1.0 of Atta."));
    QVERIFY(f.bodies().isEmpty());
    // Exactly what is left may be returned: the bound includes 1 of Atta and 1 of Dal.
    f.quantity(QStringLiteral("i1"), QStringLiteral("1"));
    f.quantity(QStringLiteral("i2"), QStringLiteral("1"));
    QTest::mouseClick(f.record(), Qt::LeftButton);
    QTRY_COMPARE(f.bodies().size(), 1);
    // Compared as parsed JSON, so spacing does not matter, but the order of the two items does.
    QVERIFY(f.bodies().at(0)["items"] ==
            Json::parse(R"([{"purchaseItemId":"i1","quantity":1.0},{"purchaseItemId":"i2","quantity":1.0}])"));
}

void PurchaseReturnDialogTest::failedEarlierReturnsLeaveThePurchasedBound_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("text");

    QTest::newRow("refused") << 500 << QByteArray(R"({"message":"Returns are resting."})")
                             << QStringLiteral("Returns are resting.");
    // A 200 whose entries cannot be read counts as a failure too. It carries no message of its
    // own, so the dialog's general text is shown.
    QTest::newRow("unreadable") << 200 << QByteArray(R"([{"id":"pr1"}])")
                                << QStringLiteral("Failed to load purchase returns.");
}

void PurchaseReturnDialogTest::failedEarlierReturnsLeaveThePurchasedBound()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, text);
    PurchaseReturnDialogFixture f;
    f.server.onJson("GET", "/purchase-returns", status, reply);
    // Created before open(), because the failure is announced while the dialog is loading.
    AccessibilityRecorder heard;
    f.open();
    QCOMPARE(f.label("earlierReturnsError"), text);
    QVERIFY2(heard.spoken().contains(QStringLiteral("shown: ") + text), qPrintable(heard.transcript()));
    f.reason(QStringLiteral("Damaged"));
    // With no earlier returns known, the bound is the purchased 2: 3 is refused and 2 is sent. A
    // failed load therefore does not stop a return from being recorded.
    f.quantity(QStringLiteral("i1"), QStringLiteral("3"));
    f.press();
    QCOMPARE(f.label("returnMessage"), QStringLiteral("Cannot return more than 2.0 of Atta."));
    f.quantity(QStringLiteral("i1"), QStringLiteral("2"));
    QTest::mouseClick(f.record(), Qt::LeftButton);
    QTRY_COMPARE(f.bodies().size(), 1);
}

void PurchaseReturnDialogTest::debitNoteHidesTheAccountAndSendsNone()
{
    PurchaseReturnDialogFixture f;
    f.open();
    // Seen visible first, so that its disappearance below is the effect of choosing the debit
    // note.
    QVERIFY(f.dialog->findChild<QComboBox *>(QStringLiteral("refundAccount"))->isVisible());
    f.debitNote();
    QVERIFY(!f.dialog->findChild<QComboBox *>(QStringLiteral("refundAccount"))->isVisible());
    f.quantity(QStringLiteral("i2"), QStringLiteral("1"));
    f.reason(QStringLiteral("  Damaged  "));
    QTest::mouseClick(f.record(), Qt::LeftButton);
    QTRY_COMPARE(f.bodies().size(), 1);
    const Json body = f.bodies().at(0);
    // The key must be left out altogether; contains() would also be true for a null or empty
    // account.
    QVERIFY(!body.contains("accountId"));
    QVERIFY(body["purchaseId"] == "p1" && body["refundMethod"] == "DEBIT_NOTE" && body["reason"] == "Damaged");
}

void PurchaseReturnDialogTest::failedAccountsAreNotNoAccounts()
{
    PurchaseReturnDialogFixture f;
    // An empty list with the failure flag set. The message has to speak of the failed load, since
    // the list alone would look like a shop that has no accounts.
    f.open(purchase(), {}, true);
    QCOMPARE(f.label("accountsError"), QStringLiteral("Could not load the accounts."));
    f.quantity(QStringLiteral("i2"), QStringLiteral("1"));
    f.reason(QStringLiteral("Damaged"));
    f.press();
    QCOMPARE(f.label("returnMessage"), QStringLiteral("Pick an account to refund from."));
    QVERIFY(f.bodies().isEmpty());
    // A debit note needs no account.
    f.debitNote();
    // The quantity and the reason are still there from the refused attempt, so changing the method
    // is all that was needed.
    QTest::mouseClick(f.record(), Qt::LeftButton);
    QTRY_COMPARE(f.bodies().size(), 1);
}

void PurchaseReturnDialogTest::doubleClickSendsOneReturn()
{
    PurchaseReturnDialogFixture f;
    // Keeps the POST unanswered until the gate opens, which gives the test time to click again
    // while the return is being sent.
    f.server.on("POST", "/purchase-returns", [&f](const httplib::Request &, httplib::Response &res) {
        f.gate.wait();
        res.status = 201;
        res.set_content(purchaseReturnReply("pr9", "PB-104", "ACCOUNT", 118).toStdString(), "application/json");
    });
    f.open();
    f.quantity(QStringLiteral("i2"), QStringLiteral("1"));
    f.reason(QStringLiteral("Damaged"));
    QTest::mouseClick(f.record(), Qt::LeftButton);
    QTRY_COMPARE(f.gate.waiting(), 1);
    QVERIFY(!f.record()->isEnabled());
    // Neither the extra clicks nor Escape may have an effect now: a second POST would record the
    // goods twice, and closing would lose the result still on its way.
    QTest::mouseDClick(f.record(), Qt::LeftButton);
    QTest::keyClick(f.dialog, Qt::Key_Escape);
    QCOMPARE(f.session.navigator()->topContent(), f.dialog);
    f.gate.open();
    QTRY_VERIFY(f.outcome->finished);
    // Counted after the task has finished, so a second request made during the wait would be
    // included.
    QCOMPARE(f.bodies().size(), 1);
    QVERIFY(f.bodies().at(0)["accountId"] == "acc_cash");
}

void PurchaseReturnDialogTest::successGivesTheReturnAndItsMessage_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("text");

    // A debit note comes off the purchase's due first; the rest is credit with the supplier.
    const QByteArray note = purchaseReturnReply("pr9", "PB-104", "DEBIT_NOTE", 236, "DN-7");
    // Inserts a refunded amount of 0 and the given due reduction after the total.
    // QByteArray::replace changes its object in place, so it works on a copy and the rows can
    // share the note. It changes nothing if the text is not found, so the pattern must match the
    // reply literally.
    const auto offDue = [&note](const char *reduction) {
        return QByteArray(note).replace(R"("totalRefundAmount":236,)",
                                        R"("totalRefundAmount":236,"refundedAmount":0,"dueReduction":)" +
                                            QByteArray(reduction) + ",");
    };
    QTest::newRow("debit note, nothing due") << note << QStringLiteral("Debit note DN-7 issued for ₹236.00.");
    QTest::newRow("debit note, all off the due")
        << offDue("236") << QStringLiteral("Debit note DN-7 of ₹236.00: ₹236.00 came off the purchase's due.");
    // 236 - 200.5 = 35.5 is left as credit; amounts are written with two decimals.
    QTest::newRow("debit note, part off the due")
        << offDue("200.5")
        << QStringLiteral("Debit note DN-7 of ₹236.00: ₹200.50 came off the purchase's due, ₹35.50 is credit with the "
                          "supplier.");
    QTest::newRow("account") << purchaseReturnReply("pr9", "PB-104", "ACCOUNT", 118)
                             << QStringLiteral("Refunded ₹118.00 from the account.");
    // Refunded, the return is still its debit note, and the message names it.
    QTest::newRow("account, its debit note")
        << purchaseReturnReply("pr9", "PB-104", "ACCOUNT", 118).replace(R"({"id":"pr9",)", R"({"id":"pr9","debitNoteNumber":"DN-8",)")
        << QStringLiteral("Debit note DN-8: refunded ₹118.00 from the account.");
    // The two parts make up the total: 100 to the account and 18 off the due are 118.
    QTest::newRow("account, part off the due")
        << purchaseReturnReply("pr9", "PB-104", "ACCOUNT", 118).replace(
               R"("totalRefundAmount":118,)", R"("totalRefundAmount":118,"refundedAmount":100,"dueReduction":18,)")
        << QStringLiteral("Refunded ₹100.00 from the account. ₹18.00 came off the purchase's due.");
}

void PurchaseReturnDialogTest::successGivesTheReturnAndItsMessage()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, text);
    PurchaseReturnDialogFixture f;
    f.server.onJson("POST", "/purchase-returns", 201, reply);
    f.open();
    // Each row enters the same single Atta: the message comes from the server's reply, not from
    // what was typed.
    f.quantity(QStringLiteral("i1"), QStringLiteral("1"));
    f.reason(QStringLiteral("Damaged"));
    QTest::mouseClick(f.record(), Qt::LeftButton);
    QTRY_VERIFY(f.outcome->finished);
    QVERIFY(!qobject_cast<PurchaseReturnDialog *>(f.session.navigator()->topContent()));
    // Both layers are checked before the double dereference below.
    QVERIFY(f.outcome->value && f.outcome->value->has_value());
    QCOMPARE(purchaseReturnMessage(**f.outcome->value), text);
}

void PurchaseReturnDialogTest::refusalKeepsTheDialog_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("text");

    // One Atta is within the dialog's own bound, so this refusal comes from the server, and its
    // words are shown as they are.
    QTest::newRow("refused") << 422 << QByteArray(R"({"message":"Cannot return more than 1.0 of Atta."})")
                             << QStringLiteral("Cannot return more than 1.0 of Atta.");
    // A 201 alone is not success: the reply must also be readable as a return, and an id is not
    // enough for that.
    QTest::newRow("unreadable") << 201 << QByteArray(R"({"id":"pr9"})")
                                << QStringLiteral("Failed to record the return.");
}

void PurchaseReturnDialogTest::refusalKeepsTheDialog()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, text);
    PurchaseReturnDialogFixture f;
    f.server.onJson("POST", "/purchase-returns", status, reply);
    f.open();
    f.quantity(QStringLiteral("i1"), QStringLiteral("1"));
    f.reason(QStringLiteral("Damaged"));
    QTest::mouseClick(f.record(), Qt::LeftButton);
    QTRY_COMPARE(f.label("returnMessage"), text);
    QTRY_VERIFY(f.record()->isEnabled());
    QCOMPARE(f.session.navigator()->topContent(), f.dialog);
    // The typed quantity survives the refusal, and the unfinished outcome shows that the caller
    // has not been given a result yet.
    QCOMPARE(f.dialog->findChild<QLineEdit *>(QStringLiteral("returnQuantity:i1"))->text(), QStringLiteral("1"));
    QVERIFY(!f.outcome->finished);
}

// The refund from the account says it goes no higher than what was paid; with nothing paid the
// debit note is chosen first.
void PurchaseReturnDialogTest::refundOffersWhatWasPaid_data()
{
    QTest::addColumn<double>("paid");
    // The index expected to be chosen on opening: 0 is the account, 1 the debit note.
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("limit");
    QTest::newRow("paid") << 500.0 << 0
                          << "At most ₹500.00 (what was paid on this purchase) goes back to the account; the rest "
                             "comes off what it still owes.";
    QTest::newRow("nothing paid") << 0.0 << 1
                                  << "Nothing was paid on this purchase, so nothing goes back to the account: the "
                                     "return comes off what it still owes.";
}

void PurchaseReturnDialogTest::refundOffersWhatWasPaid()
{
    QFETCH(double, paid);
    QFETCH(int, method);
    QFETCH(QString, limit);
    PurchaseReturnDialogFixture f;
    // The due stays at its default of 0 in both rows, so only the paid amount decides which method
    // comes first.
    f.open(purchase(QStringLiteral("PB-104"), paid));
    QCOMPARE(f.dialog->findChild<QComboBox *>(QStringLiteral("refundMethod"))->currentIndex(), method);
    QCOMPARE(f.dialog->findChild<QLabel *>(QStringLiteral("refundLimit"))->text(), limit);
    // The label gets its text even while it is hidden, which is why the text can be checked in
    // both rows but is seen only with the account chosen.
    QCOMPARE(f.dialog->findChild<QLabel *>(QStringLiteral("refundLimit"))->isVisible(), method == 0);
}

// A debit note comes off what the purchase still owes first: the dialog says so, and how much,
// while it is chosen.
void PurchaseReturnDialogTest::debitNoteSaysWhatComesOffTheDue_data()
{
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("due");
    QTest::addColumn<QString>("effect");
    // Written as ₹3124.80: two decimals and no thousands separator.
    QTest::newRow("unpaid") << 0.0 << 3124.8
                            << "Up to ₹3124.80 (what this purchase still owes) comes off its due first; only the "
                               "rest becomes credit with the supplier.";
    QTest::newRow("part-paid") << 500.0 << 0.5
                               << "Up to ₹0.50 (what this purchase still owes) comes off its due first; only the rest "
                                  "becomes credit with the supplier.";
    QTest::newRow("paid") << 500.0 << 0.0
                          << "Nothing is due on this purchase, so all of it becomes credit with the supplier.";
}

void PurchaseReturnDialogTest::debitNoteSaysWhatComesOffTheDue()
{
    QFETCH(double, paid);
    QFETCH(double, due);
    QFETCH(QString, effect);
    PurchaseReturnDialogFixture f;
    f.open(purchase(QStringLiteral("PB-104"), paid, due));
    auto *said = f.dialog->findChild<QLabel *>(QStringLiteral("noteEffect"));
    // Read before the test chooses a method, as the text follows from the purchase's due and not
    // from the choice.
    QCOMPARE(said->text(), effect);
    // Going to the account and then to the debit note covers hiding and showing, whichever method
    // was chosen on opening.
    f.method(0);
    // isVisibleTo tells whether the label would be seen if the dialog were, so the result does not
    // depend on the window being on screen.
    QVERIFY(!said->isVisibleTo(f.dialog));
    f.debitNote();
    QVERIFY(said->isVisibleTo(f.dialog));
}

void PurchaseReturnDialogTest::typedSupplierIsOfferedTheRefund_data()
{
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("due");
    QTest::addColumn<QString>("said");    // where the debit note is chosen
    QTest::addColumn<bool>("sent");
    // With 0 due the whole note would become credit, which a typed supplier cannot hold, so
    // nothing may be sent.
    QTest::newRow("nothing due: refused") << 236.0 << 0.0
                                          << "Credit with the supplier needs a saved supplier on the purchase." << false;
    // One Atta is returned against 236 still owed, so the note is let through.
    QTest::newRow("something due: up to it")
        << 0.0 << 236.0
        << "Up to ₹236.00 (what this purchase still owes) can come off its due as a debit note; the supplier was typed, "
           "not saved, so nothing can be left as credit with them."
        << true;
}

// A supplier typed on the purchase, not saved, can hold no credit: the refund into an account is
// offered first, and where the debit note is chosen the dialog says how far it may go, or, with
// nothing due, refuses it before anything is sent.
void PurchaseReturnDialogTest::typedSupplierIsOfferedTheRefund()
{
    QFETCH(double, paid);
    QFETCH(double, due);
    QFETCH(QString, said);
    QFETCH(bool, sent);
    PurchaseReturnDialogFixture f;
    Purchase typed = purchase(QStringLiteral("PB-104"), paid, due);
    typed.supplierId.reset();
    f.open(typed);
    // This holds in the row with nothing paid as well, where a saved supplier would have the debit
    // note chosen first.
    QCOMPARE(f.dialog->findChild<QComboBox *>(QStringLiteral("refundMethod"))->currentIndex(), 0);
    f.debitNote();
    QCOMPARE(f.label("noteEffect"), said);
    f.quantity(QStringLiteral("i1"), QStringLiteral("1"));
    f.reason(QStringLiteral("Damaged"));
    if (sent) {
        QTest::mouseClick(f.record(), Qt::LeftButton);
        QTRY_VERIFY(f.outcome->finished);
        QCOMPARE(f.bodies().size(), 1);
        return;
    }
    // The reason for the refusal already stands in noteEffect, so pressing adds no second message
    // and returnMessage stays empty.
    f.press();
    QCOMPARE(f.label("noteEffect"), said);
    QCOMPARE(f.label("returnMessage"), QString());
    QVERIFY(f.bodies().isEmpty());
}

// A return is never dated before its purchase: against a purchase of a later day the dialog says
// why as it opens and offers nothing to send.
void PurchaseReturnDialogTest::aPurchaseDatedLaterTakesNoReturnYet()
{
    PurchaseReturnDialogFixture f;
    // India is 5:30 ahead of UTC, so 18:30 UTC on the 1st is 00:00 on the 2nd there. A date taken
    // in UTC would still read the 1st, and the return would be let through.
    Purchase later = purchase();
    // Today is 01/01/2026 in India; this purchase is of the 2nd.
    later.purchaseDate = QDateTime(QDate(2026, 1, 1), QTime(18, 30), Qt::UTC);
    f.open(later);
    QCOMPARE(f.label("returnMessage"),
             QStringLiteral("This purchase is dated 02/01/2026: goods can come back against it from that day on."));
    QVERIFY(!f.record()->isEnabled());
    QVERIFY(f.bodies().isEmpty());
}

void PurchaseReturnDialogTest::viewersCannotRecord()
{
    PurchaseReturnDialogFixture f(purchaseViewRights);
    // open() waits for the earlier returns, and this check needs that: the button is also disabled
    // while they load, so checking sooner would pass even for someone who may record.
    f.open();
    QVERIFY(!f.record()->isEnabled());
}

TESSALY_TEST(PurchaseReturnDialogTest)
