/*
 * Checks what the return dialog shows, refuses and sends for a two-line bill, by driving the
 * dialog against a test server. Every test builds a ReturnDialogFixture, whose constructor signs
 * in, sets the server's answers, opens the dialog and waits for the earlier returns. The test then
 * fills the dialog in through the inherited ReturnDialogDriver and reads the outcome from labels,
 * recorded POST bodies and the success count. A different answer must be set before the submit
 * button is clicked. press() is for refusals only, since it expects an enabled button afterwards;
 * a send is a plain click, then a wait.
 */
#include "return_dialog_test.h"

#include "features/billing/bills_session.h"

#include "support/test_main.h"
#include "ui/widgets/app_text_field.h"
#include "features/returns/record_return_dialog.h"
#include "features/returns/returns_pages.h"
#include "return_dialog_driver.h"
#include "platform/ui/snack_bar.h"
#include "support/accessibility_recorder.h"
#include "support/bill_json.h"
#include "support/server_gate.h"

#include <httplib.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// One line of a bill as the server sends it, at a unit price of 125. Discount and taxes are all 0,
// so the total is just price times quantity: 2 Sugar make 250.
Json billItem(const std::string &id, const std::string &name, double quantity)
{
    return Json{{"id", id},          {"productId", "p_" + id}, {"productName", name},      {"unitPriceAtSale", 125},
                {"quantity", quantity}, {"itemDiscountAmount", 0}, {"lineTotal", 125 * quantity}, {"cgstPercent", 0},
                {"sgstPercent", 0},   {"igstPercent", 0},       {"cgstAmount", 0},           {"sgstAmount", 0},
                {"igstAmount", 0},    {"cessPercent", 0},       {"cessAmount", 0}};
}

// The one account that refunds can go to unless a test passes another list;
// accountRefundNeedsAnAccount passes an empty one.
QList<Account> cashAccount()
{
    Account cash;
    cash.id = QStringLiteral("acc_1");
    cash.name = QStringLiteral("Cash");
    cash.type = QStringLiteral("CASH");
    return {cash};
}

// The server's answer to a recorded return of 250, refunded to an account or, with creditNote set,
// as credit note CN-0003. The change is applied last, so it can override any field set here.
std::string recordedJson(bool creditNote, const Json &change = Json::object())
{
    Json result{{"id", "r9"},           {"billId", "b1"},       {"invoiceNumber", "INV-00001"}, {"customerName", nullptr},
                {"reason", "Torn"},      {"refundMethod", creditNote ? "CREDIT_NOTE" : "ACCOUNT"},
                {"accountId", nullptr}, {"totalRefundAmount", 250}, {"createdAt", "2025-03-05T08:35:00.000Z"},
                {"items", Json::array()}};
    if (creditNote)
        result["creditNote"] = Json{{"id", "cn9"}, {"creditNoteNumber", "CN-0003"}, {"customerId", "c1"},
                                    {"amount", 250}, {"remainingAmount", 250}, {"createdAt", "2025-03-05T08:35:00.000Z"}};
    // A merge patch goes into nested objects: {"creditNote":{"remainingAmount":0}} changes that
    // one amount and keeps the number CN-0003. A null in the change would remove its key.
    result.merge_patch(change);
    return result.dump();
}

// Bill b1 with Sugar (billed 2, one returned before) and Dal (billed 1), and its return dialog.
struct ReturnDialogFixture : ReturnDialogDriver {
    // Declared before the session, which is built from it: members are built in this order and
    // destroyed in reverse, so the server outlives the session.
    TestServer server;
    ServerGate gate;
    BillsSession session{server};
    QWidget *home = new QWidget;
    // How often the dialog called onSuccess; a return that was sent once must leave it at 1.
    int successes = 0;

    explicit ReturnDialogFixture(QList<Account> accounts = cashAccount(),
                     const QByteArray &rights = billingManageRights, bool earlierFail = false,
                     const Json &billChange = Json::object())
    {
        // Sign in first: the rights decide what the dialog allows, as viewersCannotProcess shows.
        session.signIn(rights);
        if (earlierFail) {
            server.onJson("GET", "/returns", 500, R"({"message":"Returns are resting."})");
        } else {
            // Two earlier returns, of which only r1 belongs to bill b1: it leaves 1 of the 2 Sugar
            // to return. r2 names line bi2 but belongs to bill b2, so it must not use up the Dal;
            // the tests that return 1 Dal rely on that.
            server.onJson("GET", "/returns", 200,
                          R"([{"id":"r1","billId":"b1","invoiceNumber":"INV-00001","reason":"Torn",)"
                          R"("refundMethod":"ACCOUNT","totalRefundAmount":125,"createdAt":"2025-03-05T08:35:00.000Z",)"
                          R"("items":[{"id":"ri1","billItemId":"bi1","productId":"p_bi1","productName":"Sugar",)"
                          R"("quantity":1,"refundAmount":125}]},)"
                          R"({"id":"r2","billId":"b2","invoiceNumber":"INV-00002","reason":"Torn",)"
                          R"("refundMethod":"ACCOUNT","totalRefundAmount":125,"createdAt":"2025-03-05T08:35:00.000Z",)"
                          R"("items":[{"id":"ri2","billItemId":"bi2","productId":"p_bi2","productName":"Dal",)"
                          R"("quantity":1,"refundAmount":125}]}])");
        }
        // The usual answer, a refund to an account. Tests that need another one set it after the
        // fixture is built.
        server.onJson("POST", "/returns", 201, QByteArray::fromStdString(recordedJson(false)));
        session.show(home);
        Json bill = billJson("b1", "INV-00001");
        bill["items"] = Json::array({billItem("bi1", "Sugar", 2), billItem("bi2", "Dal", 1)});
        // Unlike the merge patch above, this replaces whole top-level keys. The two items stay as
        // long as the change has no "items" of its own.
        bill.update(billChange);
        RecordReturnOptions options;
        // Captures the fixture itself, so the fixture has to stay in place while the dialog can
        // still report.
        options.onSuccess = [this](const ReturnResult &) { ++successes; };
        (void)showRecordReturnDialog(home, session.store(), accounts, Bill::fromJson(bill),
                                     QStringLiteral("Return items — INV-00001"), options);
        QTRY_VERIFY(qobject_cast<RecordReturnDialog *>(session.navigator()->topContent()));
        dialog = qobject_cast<RecordReturnDialog *>(session.navigator()->topContent());
        // How much of a line can come back depends on the earlier returns, so no test may type
        // before they are in. A failed load ends the wait too, which the earlierFail case needs.
        QTRY_VERIFY(!dialog->isLoadingEarlierReturns());
        // Forgets the requests made by signing in and opening, so a test sees only those it causes
        // itself.
        server.clearRequests();
    }

    QPushButton *process() const { return submitButton(); }

    QString message() const { return label("returnMessage"); }

    // The parsed bodies of the returns sent so far, in the order they were recorded. Empty means
    // that no return has reached the server, which is how the tests prove a refusal.
    QList<Json> bodies() const
    {
        QList<Json> out;
        for (const RecordedRequest &r : server.requests()) {
            if (r.method == QLatin1String("POST") && r.path == QLatin1String("/returns"))
                out << Json::parse(r.body.toStdString());
        }
        return out;
    }
};

} // namespace

// Letters and amounts below zero are refused under their field and named on sending; blank and
// 0 mean none of that line.
void ReturnDialogTest::unreadableQuantitiesAreRefused()
{
    ReturnDialogFixture f;
    f.reason(QStringLiteral("Torn"));
    f.quantity(QStringLiteral("bi2"), QStringLiteral("abc"));
    QCOMPARE(f.label("returnQuantityProblem:bi2"), QStringLiteral("Enter a number."));
    f.press();
    QCOMPARE(f.message(), QStringLiteral("\"Dal\", Qty: Enter a number."));
    // Typing an empty text leaves the field cleared, so the Dal no longer counts and the next
    // refusal can only be about the Sugar.
    f.quantity(QStringLiteral("bi2"), QString());
    f.quantity(QStringLiteral("bi1"), QStringLiteral("-1"));
    f.press();
    QCOMPARE(f.message(), QStringLiteral("\"Sugar\", Qty: Enter more than 0."));
    QVERIFY(f.bodies().isEmpty());
    // Neither 0 nor spaces are an error of their line. With both lines at none, the refusal is
    // about the whole return instead.
    f.quantity(QStringLiteral("bi1"), QStringLiteral("0"));
    f.quantity(QStringLiteral("bi2"), QStringLiteral("  "));
    f.reason(QStringLiteral("Torn"));
    f.press();
    QCOMPARE(f.message(), QStringLiteral("Enter a quantity for at least one item."));
    QVERIFY(f.bodies().isEmpty());
}

// A quantity field shows only "Qty": a screen reader hears what it is for, for which item, and
// how many were billed, as the line beside it shows.
void ReturnDialogTest::quantityFieldsSayWhatWasBilled()
{
    ReturnDialogFixture f;
    QStringList names;
    for (const char *line : {"bi1", "bi2"})
        names << f.dialog->findChild<QLineEdit *>(QStringLiteral("returnQuantity:") + QLatin1String(line))->accessibleName();
    // The name gives the quantity billed, not what is left: Sugar says 2.0 although one was
    // returned before.
    QCOMPARE(names, (QStringList{QStringLiteral("Quantity to return, Sugar, of 2.0 billed"),
                                 QStringLiteral("Quantity to return, Dal, of 1.0 billed")}));
}

// The refund to an account says it goes no higher than what was paid; with nothing paid store
// credit is chosen first, where the bill has a customer to give it to.
void ReturnDialogTest::refundOffersWhatWasPaid_data()
{
    // Each row's bill is a piece of JSON laid over the fixture's bill. The method is the index
    // expected in the refund box: 0 is the account, 1 is store credit.
    QTest::addColumn<QByteArray>("bill");
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("limit");
    QTest::newRow("paid") << QByteArray(R"({"paidAmount":100})") << 0
                          << "At most ₹100.00 (what was paid on this bill) goes back to the account; the rest comes "
                             "off what it still owes.";
    const QString nothing = QStringLiteral("Nothing was paid on this bill, so nothing goes back to the account: the "
                                           "return comes off what it still owes.");
    // The limit reads the same with and without a customer; only the method chosen first differs,
    // because store credit needs someone to hold it.
    QTest::newRow("nothing paid, a customer") << QByteArray(R"({"paidAmount":0,"customerId":"c1"})") << 1 << nothing;
    QTest::newRow("nothing paid, walk-in") << QByteArray(R"({"paidAmount":0})") << 0 << nothing;
}

void ReturnDialogTest::refundOffersWhatWasPaid()
{
    QFETCH(QByteArray, bill);
    QFETCH(int, method);
    QFETCH(QString, limit);
    ReturnDialogFixture f(cashAccount(), billingManageRights, false, Json::parse(bill.toStdString()));
    // Read before anything is picked, so this is the dialog's own first choice.
    QCOMPARE(f.dialog->findChild<QComboBox *>(QStringLiteral("refundMethod"))->currentIndex(), method);
    QCOMPARE(f.dialog->findChild<QLabel *>(QStringLiteral("refundLimit"))->text(), limit);
}

// Store credit comes off what the bill still owes first: the dialog says so, and how much, while
// it is chosen.
void ReturnDialogTest::creditNoteSaysWhatComesOffTheDue_data()
{
    QTest::addColumn<QByteArray>("bill");
    QTest::addColumn<QString>("effect");
    // With 863 due, a return of 1000 would take 863 off the due and leave 137 as store credit.
    QTest::newRow("due") << QByteArray(R"({"paidAmount":0,"dueAmount":863,"customerId":"c1"})")
                         << "Up to ₹863.00 (what this bill still owes) comes off its due first; only the rest becomes "
                            "store credit.";
    QTest::newRow("nothing due") << QByteArray(R"({"paidAmount":250,"dueAmount":0,"customerId":"c1"})")
                                 << "Nothing is due on this bill, so all of it becomes store credit.";
}

void ReturnDialogTest::creditNoteSaysWhatComesOffTheDue()
{
    QFETCH(QByteArray, bill);
    QFETCH(QString, effect);
    ReturnDialogFixture f(cashAccount(), billingManageRights, false, Json::parse(bill.toStdString()));
    auto *method = f.dialog->findChild<QComboBox *>(QStringLiteral("refundMethod"));
    auto *said = f.dialog->findChild<QLabel *>(QStringLiteral("noteEffect"));
    // Read from the label itself, since label() gives an empty text while the label is hidden.
    QCOMPARE(said->text(), effect);
    method->setCurrentIndex(1);
    // Qt emits activated only for a pick by the user, not for setCurrentIndex, so the test has to
    // emit it as well.
    Q_EMIT method->activated(1);
    // isVisibleTo asks whether the label would show if the dialog did, so the result does not
    // depend on the window being on screen.
    QVERIFY(said->isVisibleTo(f.dialog));
    method->setCurrentIndex(0);
    Q_EMIT method->activated(0);
    QVERIFY(!said->isVisibleTo(f.dialog));
}

// A credit note past its time limit lowers no tax: the dialog says why and until when before
// anything is sent, whichever refund is chosen; one in time says nothing of it. Today is 5 March
// 2025 in India, so bills of FY 2023-24 are past 30/11/2024 and bills of FY 2024-25 are in time; the
// year of a bill is that of its day in India.
void ReturnDialogTest::lateCreditNoteSaysItLowersNoTax_data()
{
    QTest::addColumn<QString>("billDate");
    QTest::addColumn<QString>("notice"); // empty: none
    const QString late = QStringLiteral("A GST credit note for a bill of FY 2023-24 could be issued until 30/11/2024. "
                                        "This return is recorded without a tax adjustment and left out of GSTR-1; the "
                                        "refund is the same.");
    QTest::newRow("June 2023") << "2023-06-01T05:00:00.000Z" << late;
    // India is 5:30 ahead of UTC, so 18:29 UTC is 23:59 on 31 March, the last minute of FY
    // 2023-24. One minute later, in the next row, it is 1 April and FY 2024-25.
    QTest::newRow("31 March 2024, 11:59 pm in India") << "2024-03-31T18:29:00.000Z" << late;
    QTest::newRow("1 April 2024, midnight in India") << "2024-03-31T18:30:00.000Z" << "";
    QTest::newRow("March 2025") << "2025-03-01T05:00:00.000Z" << "";
}

void ReturnDialogTest::lateCreditNoteSaysItLowersNoTax()
{
    QFETCH(QString, billDate);
    QFETCH(QString, notice);
    ReturnDialogFixture f(cashAccount(), billingManageRights, false, Json{{"billDate", billDate.toStdString()}});
    auto *said = f.dialog->findChild<QLabel *>(QStringLiteral("returnTaxNotice"));
    // For a bill in time the label is not made at all, rather than made and hidden, so the test
    // looks for a missing child and ends there.
    if (notice.isEmpty()) {
        QVERIFY(!said);
        return;
    }
    QVERIFY(said);
    QCOMPARE(said->text(), notice);
    auto *method = f.dialog->findChild<QComboBox *>(QStringLiteral("refundMethod"));
    // Goes through both refund methods, because the notice depends on the bill's date and not on
    // how the money goes back.
    for (int index : {0, 1}) {
        method->setCurrentIndex(index);
        Q_EMIT method->activated(index);
        QVERIFY(said->isVisibleTo(f.dialog));
    }
}

// Sugar was billed 2 and r1 took 1 back, so 2 is refused with a limit of 1.0, and then 1 is sent.
void ReturnDialogTest::earlierReturnsBoundEachLine()
{
    ReturnDialogFixture f;
    f.reason(QStringLiteral("Torn"));
    f.quantity(QStringLiteral("bi1"), QStringLiteral("2"));
    f.press();
    QCOMPARE(f.message(), QStringLiteral("Cannot return more than 1.0 of Sugar."));
    QVERIFY(f.bodies().isEmpty());
    f.quantity(QStringLiteral("bi1"), QStringLiteral("1"));
    // A plain click, not press(): the button is disabled while a return is on its way, and press()
    // would fail on that.
    QTest::mouseClick(f.process(), Qt::LeftButton);
    QTRY_COMPARE(f.bodies().size(), 1);
    // Only the line with a quantity is sent; the Dal, left blank, does not appear as a line of 0.
    QVERIFY(f.bodies().at(0)["items"] == Json::parse(R"([{"billItemId":"bi1","quantity":1.0}])"));
}

// A quantity of four decimals says so under its line as it is typed, and a reason over 1,000
// characters is refused; nothing is sent.
void ReturnDialogTest::inputBeyondTheLimitsIsNotSent()
{
    ReturnDialogFixture f;
    f.reason(QStringLiteral("Torn"));
    f.quantity(QStringLiteral("bi1"), QStringLiteral("0.0001"));
    QCOMPARE(f.label("returnQuantityProblem:bi1"), QStringLiteral("Enter at most three decimals."));
    f.press();
    // The problem shown under the field comes back on sending, now with the item's name and the
    // column in front.
    QCOMPARE(f.message(), QStringLiteral("\"Sugar\", Qty: Enter at most three decimals."));

    f.quantity(QStringLiteral("bi1"), QStringLiteral("1"));
    QCOMPARE(f.label("returnQuantityProblem:bi1"), QString());
    // One character over the limit of 1000, the shortest reason that is refused. setText replaces
    // the "Torn" typed before, where keyClicks would add to it.
    f.dialog->findChild<QLineEdit *>(QStringLiteral("returnReason"))->setText(QString(1001, QLatin1Char('x')));
    f.press();
    QCOMPARE(f.message(), QStringLiteral("Reason: Enter at most 1000 characters."));
    QVERIFY(f.bodies().isEmpty());
}

// When the earlier returns cannot be loaded, the dialog shows the server's message and stays
// usable. The limit falls back to the quantity billed: 3 Sugar are refused, while 2 are sent,
// although 1 would be the limit had r1 been loaded.
void ReturnDialogTest::failedEarlierReturnsLeaveTheBilledBound()
{
    ReturnDialogFixture f(cashAccount(), billingManageRights, true);
    QCOMPARE(f.dialog->findChild<QLabel *>(QStringLiteral("earlierReturnsError"))->text(),
             QStringLiteral("Returns are resting."));
    f.reason(QStringLiteral("Torn"));
    f.quantity(QStringLiteral("bi1"), QStringLiteral("3"));
    f.press();
    QCOMPARE(f.message(), QStringLiteral("Cannot return more than 2.0 of Sugar."));
    f.quantity(QStringLiteral("bi1"), QStringLiteral("2"));
    QTest::mouseClick(f.process(), Qt::LeftButton);
    QTRY_COMPARE(f.bodies().size(), 1);
}

void ReturnDialogTest::storeCreditHidesTheAccountAndSendsNone()
{
    // The bill gets a customer, since store credit is refused without one.
    ReturnDialogFixture f(cashAccount(), billingManageRights, false, Json{{"customerId", "c1"}});
    f.server.onJson("POST", "/returns", 201, QByteArray::fromStdString(recordedJson(true)));
    f.method(1);
    QVERIFY(!f.dialog->findChild<QComboBox *>(QStringLiteral("refundAccount"))->isVisible());
    f.quantity(QStringLiteral("bi2"), QStringLiteral("1"));
    // The spaces around the reason are there to be trimmed: the body must say just "Torn".
    f.reason(QStringLiteral("  Torn  "));
    QTest::mouseClick(f.process(), Qt::LeftButton);
    QTRY_COMPARE(f.bodies().size(), 1);
    const Json body = f.bodies().at(0);
    // The key has to be absent, not null, even though the account list still holds an account.
    QVERIFY(!body.contains("accountId"));
    QVERIFY(body["refundMethod"] == "CREDIT_NOTE" && body["reason"] == "Torn");
}

// With no account to choose, a return that is otherwise complete is refused before anything is
// sent.
void ReturnDialogTest::accountRefundNeedsAnAccount()
{
    ReturnDialogFixture f(QList<Account>{});
    f.quantity(QStringLiteral("bi2"), QStringLiteral("1"));
    f.reason(QStringLiteral("Torn"));
    f.press();
    QCOMPARE(f.message(), QStringLiteral("Pick an account to refund to."));
    QVERIFY(f.bodies().isEmpty());
}

void ReturnDialogTest::doubleClickSendsOneReturn()
{
    ReturnDialogFixture f;
    // Holds the answer back until the gate opens, so the test can act while the return is still on
    // its way.
    f.server.on("POST", "/returns", [&f](const httplib::Request &, httplib::Response &res) {
        f.gate.wait();
        res.status = 201;
        res.set_content(recordedJson(false), "application/json");
    });
    f.quantity(QStringLiteral("bi2"), QStringLiteral("1"));
    f.reason(QStringLiteral("Torn"));
    QTest::mouseClick(f.process(), Qt::LeftButton);
    // Waits until the request has reached the handler; only then do the checks below meet a return
    // in flight.
    QTRY_COMPARE(f.gate.waiting(), 1);
    QVERIFY(!f.process()->isEnabled());
    // Neither more clicks nor Escape may do anything now: a second return would refund twice, and
    // a closed dialog could not show the outcome.
    QTest::mouseDClick(f.process(), Qt::LeftButton);
    QTest::keyClick(f.dialog, Qt::Key_Escape);
    QCOMPARE(f.session.navigator()->topContent(), f.dialog);
    f.gate.open();
    QTRY_COMPARE(f.successes, 1);
    // Checked after the success, when a second request from the double click would have been
    // counted too.
    QCOMPARE(f.bodies().size(), 1);
}

void ReturnDialogTest::successSaysWhatWasRefunded_data()
{
    // The change is patched into the server's answer by recordedJson; {} leaves it as it is.
    QTest::addColumn<bool>("creditNote");
    QTest::addColumn<QByteArray>("change");
    QTest::addColumn<QString>("text");

    QTest::newRow("account") << false << QByteArray("{}") << QStringLiteral("Refunded ₹250.00 to the account.");
    // Refunded, the return is still its credit note, and the message names it.
    QTest::newRow("account, its credit note") << false << QByteArray(R"({"creditNoteNumber":"CN-0007"})")
                                              << QStringLiteral("Credit note CN-0007: refunded ₹250.00 to the account.");
    QTest::newRow("store credit") << true << QByteArray("{}") << QStringLiteral("Refunded ₹250.00 as store credit CN-0003.");
    QTest::newRow("credit note, all off the due")
        << true << QByteArray(R"({"dueReduction":250,"creditNote":{"remainingAmount":0}})")
        << QStringLiteral("Credit note CN-0003 of ₹250.00: ₹250.00 came off the bill's due.");
    // The two parts add up to the note: 100 off the due and 150 left as credit make 250. The row
    // above has nothing left, so its message does not mention store credit.
    QTest::newRow("credit note, part off the due")
        << true << QByteArray(R"({"dueReduction":100,"creditNote":{"remainingAmount":150}})")
        << QStringLiteral("Credit note CN-0003 of ₹250.00: ₹100.00 came off the bill's due, ₹150.00 is store credit.");
}

void ReturnDialogTest::successSaysWhatWasRefunded()
{
    QFETCH(bool, creditNote);
    QFETCH(QByteArray, change);
    QFETCH(QString, text);
    ReturnDialogFixture f;
    f.server.onJson("POST", "/returns", 201,
                    QByteArray::fromStdString(recordedJson(creditNote, Json::parse(change.toStdString()))));
    // One Dal costs 125, yet the message must say 250: the amounts come from the server's answer,
    // not from what was typed.
    f.quantity(QStringLiteral("bi2"), QStringLiteral("1"));
    f.reason(QStringLiteral("Torn"));
    QTest::mouseClick(f.process(), Qt::LeftButton);
    QTRY_COMPARE(f.session.navigator()->snackBar()->text(), text);
    QCOMPARE(f.successes, 1);
    // Once the return is recorded the dialog is gone, and the snack bar carries the message.
    QVERIFY(!qobject_cast<RecordReturnDialog *>(f.session.navigator()->topContent()));
}

// Store credit needs a customer to hold it: on a walk-in bill the dialog says so where the credit
// is chosen, and refuses it before anything is sent.
void ReturnDialogTest::storeCreditWithNoCustomerIsRefusedBeforeSending()
{
    ReturnDialogFixture f(cashAccount(), billingManageRights, false, Json::parse(R"({"paidAmount":0})"));
    const QString refused = QStringLiteral("Store credit needs a customer on the bill.");
    // The account is chosen first here, so nothing is said about store credit yet.
    QCOMPARE(f.label("noteEffect"), QString());
    // Heard in its own words as store credit is chosen, wherever the focus is.
    AccessibilityRecorder heard;
    f.method(1);
    QCOMPARE(f.label("noteEffect"), refused);
    QVERIFY2(heard.spoken().contains(QStringLiteral("shown: ") + refused), qPrintable(heard.transcript()));
    f.quantity(QStringLiteral("bi2"), QStringLiteral("1"));
    f.reason(QStringLiteral("Torn"));
    // Drops what was heard when the method was picked, so the check after the press can only pass
    // on a new announcement.
    heard.clear();
    f.press();
    // Not sent; said once on screen, and heard again.
    QVERIFY(f.bodies().isEmpty());
    // The refusal stays beside the method and is not repeated in the dialog's message line.
    QCOMPARE(f.message(), QString());
    QCOMPARE(f.label("noteEffect"), refused);
    QVERIFY2(heard.spoken().contains(QStringLiteral("shown: ") + refused), qPrintable(heard.transcript()));
    // Refunded instead, it goes.
    f.method(0);
    // The quantity and reason typed before the refusal are still there, so changing the method is
    // enough to send.
    QTest::mouseClick(f.process(), Qt::LeftButton);
    QTRY_COMPARE(f.successes, 1);
}

void ReturnDialogTest::aBillDatedLaterTakesNoReturnYet_data()
{
    QTest::addColumn<QString>("billDate");
    QTest::addColumn<QString>("refused"); // "" when a return may be sent
    // Today is 05/03/2025 in India.
    QTest::newRow("the next day") << "2025-03-06T04:30:00.000Z"
                                  << "This bill is dated 06/03/2025: goods can come back against it from that day on.";
    // 18:00 UTC is 23:30 in India, still 5 March. Days are compared, not times, so this bill takes
    // a return.
    QTest::newRow("a later hour today") << "2025-03-05T18:00:00.000Z" << "";
    QTest::newRow("a day before") << "2025-03-04T04:30:00.000Z" << "";
}

// A return is never dated before its bill: against a bill of a later day the dialog says why as
// it opens, and offers nothing to send.
void ReturnDialogTest::aBillDatedLaterTakesNoReturnYet()
{
    QFETCH(QString, billDate);
    QFETCH(QString, refused);
    ReturnDialogFixture f(cashAccount(), billingManageRights, false, Json{{"billDate", billDate.toStdString()}});
    // Checked before any input, as the refusal has to be there when the dialog opens.
    QCOMPARE(f.message(), refused);
    QCOMPARE(f.process()->isEnabled(), refused.isEmpty());
    // Fills in a complete return, so that only the bill's date can stop it.
    f.quantity(QStringLiteral("bi2"), QStringLiteral("1"));
    f.reason(QStringLiteral("Torn"));
    QTest::mouseClick(f.process(), Qt::LeftButton);
    if (refused.isEmpty()) {
        QTRY_COMPARE(f.successes, 1);
        return;
    }
    // Gives a return sent by mistake time to reach the server; without the wait the check below
    // could pass too early.
    QTest::qWait(20);
    QVERIFY(f.bodies().isEmpty());
    QCOMPARE(f.message(), refused);
}

// With rights only to view billing, the submit button is disabled from the start, before any
// input.
void ReturnDialogTest::viewersCannotProcess()
{
    ReturnDialogFixture f(cashAccount(), billingViewRights);
    QVERIFY(!f.process()->isEnabled());
}

TESSALY_TEST(ReturnDialogTest)
