/*
 * Drives the account form, the manual entry dialog and the history sheet through their widgets and
 * checks what they send to a test server and what they show afterwards. A test sets the server's
 * answers first, then opens a dialog over a page, waits until it is the top route, fills its
 * fields and clicks save. The navigator's route count tells the outcome: 2 while the dialog is
 * open over the page, 1 once it has closed. Where a reply must be held back, the server's handler
 * waits at the fixture's gate until the test opens it.
 */
#include "account_dialogs_test.h"

#include "accounts_fixture.h"
#include "core/accounts/account_controller.h"
#include "support/test_main.h"
#include "ui/widgets/app_text_field.h"
#include "features/accounts/account_form_dialog.h"
#include "features/accounts/account_history_sheet.h"
#include "features/accounts/account_screen_support.h"
#include "features/accounts/manual_entry_dialog.h"
#include "features/accounts/transaction_list_view.h"
#include "platform/ui/snack_bar.h"

#include <QComboBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Answers both a create and an edit. Its values match nothing the tests type, which does no harm
// because they compare the body that was sent and not the account that came back.
const char *const stored = R"({"id":"acc_9","name":"x","type":"CASH","bankName":null,"accountHolderName":null,)"
                           R"("ifsc":null,"branch":null,"balance":0})";

// A shown page inside the scopes and a controller of all accounts on the test server.
struct DialogFixture : AccountsFixture {
    // Members are built in this order after the base class, whose window, store and auth they use,
    // and are destroyed before it.
    QWidget *page = show(new QWidget);
    AccountController controller{store().repository<AccountRepository>(), auth};

    DialogFixture()
    {
        serve("[]", emptyPage, R"({"totalBalance":0,"byType":{},"accounts":[]})");
        // The default answer to a create. Tests that need a delay or a refusal register the same
        // route again after the fixture is built, and count on the later answer being used.
        server.onJson("POST", "/accounts", 201, stored);
    }

    // Gives "label=text" for each field in the order of the object tree, so one comparison covers
    // which fields exist, their order and what they are filled with. findChildren ignores
    // visibility: a field that was merely hidden would be listed too.
    QStringList shownFields() const
    {
        QStringList out;
        for (AppTextField *field : top()->findChildren<AppTextField *>())
            out << field->label() + '=' + field->text();
        return out;
    }

    // Looks in whatever is on top at the moment of the call, so it is meant for use while the
    // dialog is open. An unknown name gives null, and the callers use the result without a check.
    AppTextField *field(const QString &name) const { return top()->findChild<AppTextField *>(name); }
    // click() does nothing on a disabled button, so a save needs the button to be enabled.
    void save() const { top()->findChild<QPushButton *>(QStringLiteral("saveButton"))->click(); }
};

// All the optional texts are filled, so the edit form has something to show in each field and the
// test can empty one of them. The values follow the member order of Account.
Account hdfc()
{
    return {QStringLiteral("acc_2"), QStringLiteral("HDFC Current"), QStringLiteral("BANK"),
            QStringLiteral("HDFC Bank"), QStringLiteral("R. Sharma"), QStringLiteral("HDFC0001234"),
            QStringLiteral("Pune"), 85000};
}

} // namespace

void AccountDialogsTest::formFields_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("add on the Cash page: two fields")
        << "CASH" << false << "Add cash account"
        << QStringList{"Account name=", "Opening balance (optional)="};
    // The balance of 85000 must not turn up as a sixth field: the opening balance is asked for
    // only when an account is added.
    QTest::newRow("edit on the Bank page: five filled, no opening balance")
        << "BANK" << true << "Edit bank account"
        << QStringList{"Account name=HDFC Current", "Bank name=HDFC Bank", "Account holder name (optional)=R. Sharma",
                       "IFSC (optional)=HDFC0001234", "Branch (optional)=Pune"};
    QTest::newRow("add a cheque account") << "CHEQUE" << false << "Add cheque account"
                                          << QStringList{"Account name=", "Opening balance (optional)="};
}

void AccountDialogsTest::formFields()
{
    QFETCH(QString, type);
    QFETCH(bool, editing);
    QFETCH(QString, title);
    QFETCH(QStringList, fields);
    DialogFixture f;
    // No account means add, a given account means edit. The dialog gets both cases through the
    // same parameter.
    const std::optional<Account> account = editing ? std::optional(hdfc()) : std::nullopt;
    (void)showAccountFormDialog(f.page, &f.controller, type, account);
    // Runs the event loop until the dialog is on top. The lookups below start from the top widget
    // and would otherwise search the page.
    QTRY_COMPARE(f.top()->objectName(), QStringLiteral("accountFormDialog"));
    QCOMPARE(f.top()->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), title);
    QCOMPARE(f.shownFields(), fields);
    if (editing) {
        // Emptying the IFSC sends the record without it.
        f.server.onJson("PATCH", "/accounts/acc_2", 200, stored);
        // Only this field is changed. The expected body lacks the ifsc key altogether, so an
        // emptied field is neither sent as null nor as an empty string, while the untouched fields
        // are sent again.
        f.field(QStringLiteral("ifscField"))->setText(QString());
        f.save();
        QTRY_COMPARE(f.window.navigator()->routeCount(), 1);
        // The first request on record is the PATCH only as long as opening and filling the form
        // send nothing themselves.
        QCOMPARE(f.server.requests().front().body,
                 QByteArray(R"({"name":"HDFC Current","type":"BANK","bankName":"HDFC Bank",)"
                            R"("accountHolderName":"R. Sharma","branch":"Pune"})"));
    }
}

// An empty body marks a row that must be refused on the client, with the expected error for each
// of the two fields. A filled body is the exact JSON that must be sent.
void AccountDialogsTest::openingBalance_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("nameError");
    QTest::addColumn<QString>("openingError");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("letters") << "Cash" << "abc" << "" << "Enter a valid number" << QByteArray();
    QTest::newRow("group separator") << "Cash" << "1,000" << "" << "Enter a valid number" << QByteArray();
    QTest::newRow("negative refused") << "Cash" << "-100" << "" << "Opening balance cannot be negative" << QByteArray();
    QTest::newRow("three decimals") << "Cash" << "2500.125" << "" << "Enter at most two decimals." << QByteArray();
    // One paisa above the limit of 1000000000.00, and with two decimals, so the check on decimals
    // cannot be what refuses it.
    QTest::newRow("above the limit") << "Cash" << "1000000000.01" << "" << "Cannot exceed ₹1000000000.00."
                                     << QByteArray();
    QTest::newRow("a name of 201 characters") << QString(201, QLatin1Char('a')) << "" << "Enter at most 200 characters."
                                              << "" << QByteArray();
    // The name is trimmed before it is checked, so three spaces count as empty.
    QTest::newRow("only spaces for a name") << "   " << "" << "Enter a name" << "" << QByteArray();
    // Zero is valid input but is left out of the body, just like an empty field.
    QTest::newRow("zero sends no key") << "Cash" << "0" << "" << "" << QByteArray(R"({"name":"Cash","type":"CASH"})");
    QTest::newRow("empty sends no key") << " Cash " << "" << "" << ""
                                        << QByteArray(R"({"name":"Cash","type":"CASH"})");
    // The spaces are dropped and the amount is sent as a JSON number, written 2500.0, not as a
    // string.
    QTest::newRow("trimmed amount") << "Cash" << " 2500 " << "" << ""
                                    << QByteArray(R"({"name":"Cash","type":"CASH","openingBalance":2500.0})");
}

void AccountDialogsTest::openingBalance()
{
    QFETCH(QString, name);
    QFETCH(QString, opening);
    QFETCH(QString, nameError);
    QFETCH(QString, openingError);
    QFETCH(QByteArray, body);
    DialogFixture f;
    (void)showAccountFormDialog(f.page, &f.controller, QStringLiteral("CASH"), std::nullopt);
    QTRY_COMPARE(f.top()->objectName(), QStringLiteral("accountFormDialog"));
    f.field(QStringLiteral("accountNameField"))->setText(name);
    f.field(QStringLiteral("openingBalanceField"))->setText(opening);
    f.save();
    if (body.isEmpty()) {
        // In rows without a name error this comparison can pass at once, without waiting. The
        // error on the opening balance must therefore be set by the time the click returns.
        QTRY_COMPARE(f.field(QStringLiteral("accountNameField"))->errorText(), nameError);
        QCOMPARE(f.field(QStringLiteral("openingBalanceField"))->errorText(), openingError);
        // A refused form must neither send a create nor close: the page and the dialog are both
        // still there.
        QCOMPARE(f.count("POST", "/accounts"), 0);
        QCOMPARE(f.window.navigator()->routeCount(), 2);
        return;
    }
    QTRY_COMPARE(f.window.navigator()->routeCount(), 1);
    QCOMPARE(f.server.requests().front().body, body);
}

// The type column is an index into the combo box: 0 is capital in, 1 a withdrawal and 2 an
// expense, as the expected bodies show. An empty body again marks a refusal.
void AccountDialogsTest::manualEntry_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("amountError");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("zero") << 0 << "0" << "" << "Must be greater than 0" << QByteArray();
    QTest::newRow("not a number") << 0 << "12a" << "" << "Enter a number" << QByteArray();
    QTest::newRow("capital above the limit") << 0 << "1000000001" << "" << "Cannot exceed ₹1000000000.00." << QByteArray();
    // 0.001 is greater than 0, so the complaint is about its three decimals and not about the
    // "Must be greater than 0" rule.
    QTest::newRow("capital below the paisa") << 0 << "0.001" << "" << "Enter at most two decimals." << QByteArray();
    QTest::newRow("trimmed amount and note")
        << 2 << " 12.5 " << "  rent  " << "" << QByteArray(R"({"type":"EXPENSE","amount":12.5,"note":"rent"})");
    // A note of nothing but spaces is trimmed to empty, and the note key is then left out of the
    // body.
    QTest::newRow("withdrawal without a note") << 1 << "300" << "   " << ""
                                               << QByteArray(R"({"type":"WITHDRAWAL","amount":300.0})");
}

void AccountDialogsTest::manualEntry()
{
    QFETCH(int, type);
    QFETCH(QString, amount);
    QFETCH(QString, note);
    QFETCH(QString, amountError);
    QFETCH(QByteArray, body);
    DialogFixture f;
    // The amounts and the type in this answer are the same for all rows and need not match the
    // entry. It only has to be a complete transaction, so that the save succeeds and the dialog
    // closes.
    f.server.onJson("POST", "/accounts/acc_2/transactions", 201,
                    R"({"id":"t","accountId":"acc_2","accountType":"BANK","amount":1,"resultingBalance":1,)"
                    R"("type":"EXPENSE","note":null,"createdAt":"2025-03-10T05:00:00.000Z","accountName":null})");
    (void)showManualEntryDialog(f.page, hdfc(), &f.controller);
    QTRY_COMPARE(f.top()->objectName(), QStringLiteral("manualEntryDialog"));
    QCOMPARE(f.top()->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(),
             QStringLiteral("New entry — HDFC Current"));
    auto *types = f.top()->findChild<QComboBox *>();
    // The first type is selected on opening. Together with the count of three, this makes sure the
    // indexes in the table are all valid.
    QCOMPARE(types->currentText(), QStringLiteral("Capital in"));
    QCOMPARE(types->count(), 3);
    types->setCurrentIndex(type);
    f.field(QStringLiteral("amountField"))->setText(amount);
    f.field(QStringLiteral("noteField"))->setText(note);
    f.save();
    if (body.isEmpty()) {
        QTRY_COMPARE(f.field(QStringLiteral("amountField"))->errorText(), amountError);
        // Counts requests of any kind, so opening the dialog must not send one either.
        QCOMPARE(f.server.requestCount(), 0);
        return;
    }
    QTRY_COMPARE(f.window.navigator()->routeCount(), 1);
    QCOMPARE(f.server.requests().front().body, body);
}

void AccountDialogsTest::doubleClickSendsOnce()
{
    DialogFixture f;
    // The handler stays at the gate, which keeps the request running for as long as the test
    // needs. It refers to the fixture, which outlives the wait because the gate is opened before
    // the test ends.
    f.server.on("POST", "/accounts", [&f](const httplib::Request &, httplib::Response &res) {
        f.gate.wait();
        res.status = 201;
        res.set_content(stored, "application/json");
    });
    (void)showAccountFormDialog(f.page, &f.controller, QStringLiteral("CASH"), std::nullopt);
    QTRY_COMPARE(f.top()->objectName(), QStringLiteral("accountFormDialog"));
    f.field(QStringLiteral("accountNameField"))->setText(QStringLiteral("Cash"));
    auto *save = f.top()->findChild<QPushButton *>(QStringLiteral("saveButton"));
    // A double click presses the button twice, and the click() after it is one more try. Only the
    // first may start a request.
    QTest::mouseDClick(save, Qt::LeftButton);
    save->click();
    // One waiting request proves that the save arrived, not that no second one follows. That is
    // settled by the count at the end, after the dialog has closed.
    QTRY_COMPARE(f.gate.waiting(), 1);
    QVERIFY(!save->isEnabled());
    // Escape does not close a dialog whose request runs.
    QTest::keyClick(f.top(), Qt::Key_Escape);
    QCOMPARE(f.window.navigator()->routeCount(), 2);
    f.gate.open();
    QTRY_COMPARE(f.window.navigator()->routeCount(), 1);
    QCOMPARE(f.count("POST", "/accounts"), 1);
}

void AccountDialogsTest::refusalKeepsDialogAndText()
{
    DialogFixture f;
    // Replaces the fixture's 201 for the same route. The form itself accepts the input below, so
    // the refusal comes from the server.
    f.server.onJson("POST", "/accounts", 422, R"({"message":"Bank name is required for a bank account"})");
    (void)showAccountFormDialog(f.page, &f.controller, QStringLiteral("BANK"), std::nullopt);
    QTRY_COMPARE(f.top()->objectName(), QStringLiteral("accountFormDialog"));
    f.field(QStringLiteral("accountNameField"))->setText(QStringLiteral("HDFC"));
    f.field(QStringLiteral("bankNameField"))->setText(QStringLiteral("HDFC Bank"));
    f.field(QStringLiteral("ifscField"))->setText(QStringLiteral("hdfc0001"));
    f.save();
    // The label is looked up once and used after the reply, which works because a refused save
    // leaves the dialog open.
    auto *error = f.top()->findChild<QLabel *>(QStringLiteral("dialogError"));
    QTRY_COMPARE(error->text(), QStringLiteral("Bank name is required for a bank account"));
    QVERIFY(error->isVisible());
    QCOMPARE(f.window.navigator()->routeCount(), 2);
    // The code was typed in small letters and must still read that way: a failed save does not
    // rewrite or clear what the user entered.
    QCOMPARE(f.field(QStringLiteral("ifscField"))->text(), QStringLiteral("hdfc0001"));
    // Both buttons are enabled again, so the user can correct the text and save, or give up.
    QVERIFY(f.top()->findChild<QPushButton *>(QStringLiteral("saveButton"))->isEnabled());
    QVERIFY(f.top()->findChild<QPushButton *>(QStringLiteral("cancelButton"))->isEnabled());
}

void AccountDialogsTest::historyShowsFailureAboveEmptyText()
{
    DialogFixture f;
    f.server.onJson("GET", "/accounts/acc_2/transactions", 404, R"({"message":"Account not found."})");
    (void)showAccountHistorySheet(f.page, f.store(), hdfc());
    QTRY_COMPARE(f.top()->objectName(), QStringLiteral("accountHistorySheet"));
    auto *sheet = qobject_cast<AccountHistorySheet *>(f.top());
    // The loading flag is what the test waits for. Once it is off, the texts must be final, so the
    // checks that follow do not wait.
    QTRY_VERIFY(!sheet->isLoading());
    QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("sheetTitle"))->text(), QStringLiteral("History — HDFC Current"));
    QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("historyError"))->text(), QStringLiteral("Account not found."));
    QVERIFY(sheet->findChild<QLabel *>(QStringLiteral("historyError"))->isVisible());
    // A failed load also leaves the list empty, and the sheet then shows both labels rather than
    // one in place of the other.
    QVERIFY(sheet->findChild<QLabel *>(QStringLiteral("historyEmpty"))->isVisible());

    // A new opening loads again and lists what came.
    f.window.navigator()->clearRoutes();
    f.server.onJson("GET", "/accounts/acc_2/transactions", 200,
                    R"([{"id":"t","accountId":"acc_2","accountType":"BANK","amount":1000,"resultingBalance":2500,)"
                    R"("type":"CAPITAL_IN","note":"","createdAt":"2025-03-10T05:00:00.000Z","accountName":null}])");
    (void)showAccountHistorySheet(f.page, f.store(), hdfc());
    QTRY_COMPARE(f.top()->objectName(), QStringLiteral("accountHistorySheet"));
    auto *list = f.top()->findChild<TransactionListView *>();
    QTRY_VERIFY(list->isVisible());
    const QModelIndex row = list->transactionModel()->index(0);
    // Built from two values of the reply: amount 1000 becomes "+₹1000.00" and resultingBalance
    // 2500 becomes the "now" part.
    QCOMPARE(row.data().toString(), QStringLiteral("+₹1000.00 (now ₹2500.00)"));
    // The note in the reply is an empty string, and the subtitle shows the label of the type.
    QCOMPARE(row.data(TransactionListModel::SubtitleRole).toString(), QStringLiteral("Capital in"));
    QVERIFY(!f.top()->findChild<QLabel *>(QStringLiteral("historyError"))->isVisible());
}

void AccountDialogsTest::historyClosedBeforeReplyChangesNothing()
{
    DialogFixture f;
    f.server.on("GET", "/accounts/acc_2/transactions", [&f](const httplib::Request &, httplib::Response &res) {
        f.gate.wait();
        res.status = 404;
        res.set_content(R"({"message":"Account not found."})", "application/json");
    });
    (void)showAccountHistorySheet(f.page, f.store(), hdfc());
    // The sheet may only be closed once its request has reached the server. Closed earlier, the
    // test might never see a late reply.
    QTRY_COMPARE(f.gate.waiting(), 1);
    // A QPointer turns null when the widget is destroyed, so it can be tested safely after the
    // pop. The wait below allows for a deletion that happens later in the event loop.
    QPointer<QWidget> sheet = f.top();
    f.window.navigator()->pop();
    QTRY_VERIFY(!sheet);
    bool replied = false;
    // Ends the connection when the test returns. It is declared after the flag and so destroyed
    // before it, which means the lambda can never write to a flag that is gone.
    QObject context;
    QObject::connect(&sharedNetworkAccessManager(), &QNetworkAccessManager::finished, &context,
                     [&replied](QNetworkReply *) { replied = true; });
    // Opened only after the sheet is gone and the listener is connected, so the reply cannot be
    // missed.
    f.gate.open();
    // Without this wait the last two checks would run before the reply had arrived and would prove
    // nothing.
    QTRY_VERIFY(replied);
    QCOMPARE(f.window.navigator()->routeCount(), 1);
    // The 404 carries a message, but with the sheet closed it must not appear in the snack bar of
    // the page either.
    QVERIFY(f.window.navigator()->snackBar()->text().isEmpty());
}

TESSALY_TEST(AccountDialogsTest)
