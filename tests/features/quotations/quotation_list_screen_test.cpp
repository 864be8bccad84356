/*
 * Drives the document list screen against a test HTTP server and checks what is shown, what a
 * screen reader is told and which requests go out. Most tests build a fixture from a collection
 * and the user's rights, sometimes with documents of their own, wait for the cards, then act on
 * widgets found by object name. Tests of conversion go through openConversion, which clicks a
 * card's button and returns the dialog on top. Replies are scripted before the action that asks
 * for them. As they arrive later, results are awaited with the QTRY macros before the plain checks
 * that depend on them.
 */
#include "quotation_list_screen_test.h"

#include "quotation_screens_fixture.h"
#include "ui/widgets/row_widget_view.h"

#include "core/billing/bill_preview_check.h"
#include "core/quotations/quotations_list_controller.h"
#include "support/accessibility_recorder.h"
#include "support/test_main.h"
#include "ui/widgets/confirm_dialog.h"
#include "features/quotations/quotation_convert_dialog.h"
#include "features/quotations/quotation_entry_page.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

// Billing stays at VIEW, so what these rights allow on quotations cannot come from the billing
// right.
const QByteArray quotationsManage = R"({"billing":"VIEW","quotations":"MANAGE"})";

// Searches the whole subtree and gives null when no label has the name. The callers use the result
// at once, so the label must exist, even if hidden.
QLabel *label(const QWidget *in, const char *name)
{
    return in->findChild<QLabel *>(QString::fromLatin1(name));
}

// Turns the number in a data row into a collection. The index must be 0, 1 or 2, as nothing checks
// the range.
const QuotationCollection &collectionAt(int index)
{
    // The array is local but holds only addresses of what the accessors return by reference, so
    // the reference handed back does not point into the array.
    const QuotationCollection *collections[] = {&QuotationCollection::quotations(),
                                                &QuotationCollection::proformaInvoices(),
                                                &QuotationCollection::saleOrders()};
    return *collections[index];
}

// A pending document for a registered customer: one line of Toor dal, 3 × ₹90.00 less 10 %, at
// 5 % GST.
Json registeredCustomersDocument()
{
    Json document = QuotationScreensFixture::document("q1", "QT-1");
    document["customerId"] = "cus_gst";
    document["customerName"] = "Mehta Wholesale";
    // The amounts agree with each other: 3 × 90 is 270, less 10 % (27) is 243, and 2.5 % of 243 is
    // 6.075, rounded to 6.08 for CGST and again for SGST.
    document["items"] = Json::array({Json{{"id", "qit_1"}, {"productId", "prd_dal"}, {"productName", "Toor dal"},
                                          {"unitPriceAtSale", 90}, {"quantity", 3}, {"itemDiscountPercent", 10},
                                          {"itemDiscountAmount", 27}, {"lineTotal", 243}, {"cgstPercent", 2.5},
                                          {"sgstPercent", 2.5}, {"igstPercent", 0}, {"cgstAmount", 6.08},
                                          {"sgstAmount", 6.08}, {"igstAmount", 0}, {"cessPercent", 0},
                                          {"cessAmount", 0}}});
    return document;
}

// The two raw literals join into one JSON object. The space that ends the first belongs to the
// message and keeps "4" and "digits" apart.
const QByteArray hsnRefusal =
    R"({"message":"Toor dal has no HSN code. A bill to a customer with a GSTIN needs an HSN code of at least 4 )"
    R"(digits on every line: add it to the product in Products, or bill without the customer."})";

// Takes the expected text out of the very bytes the server sends, so the wording is kept in one
// place.
QString hsnRefusalText()
{
    return QString::fromStdString(Json::parse(hsnRefusal.toStdString())["message"].get<std::string>());
}

// Clicks Convert on the given card and waits until the conversion dialog is on top. It gives null
// if the dialog does not come within the default wait, so callers verify the result before using
// it.
QuotationConvertDialog *openConversion(QuotationScreensFixture &f, int card = 0)
{
    // The card and the dialog both have a "convertButton". The type tells them apart: a
    // QToolButton on the card, a QPushButton in the dialog.
    f.card(card)->findChild<QToolButton *>(QStringLiteral("convertButton"))->click();
    if (!QTest::qWaitFor([&f] { return qobject_cast<QuotationConvertDialog *>(f.top()) != nullptr; }))
        return nullptr;
    return qobject_cast<QuotationConvertDialog *>(f.top());
}

} // namespace

// Quotations are changed under the quotations right, proforma invoices and sale orders under the
// billing right. Each collection has one row with the right it needs and one with only the other,
// so a screen that asked for the wrong right would fail on both.
void QuotationListScreenTest::actionsFollowTheModuleRights_data()
{
    QTest::addColumn<int>("collection");
    QTest::addColumn<QByteArray>("rights");
    QTest::addColumn<bool>("changes");
    QTest::addColumn<QString>("subtitle");
    const QByteArray billingOnly = R"({"billing":"MANAGE","quotations":"VIEW"})";
    QTest::newRow("quotations, quotations manage") << 0 << quotationsManage << true << "55 quotation(s)";
    QTest::newRow("quotations, billing manage only") << 0 << billingOnly << false << "55 quotation(s)";
    QTest::newRow("proforma, billing manage") << 1 << billingOnly << true << "55 proforma invoice(s)";
    QTest::newRow("proforma, quotations manage only") << 1 << quotationsManage << false << "55 proforma invoice(s)";
    QTest::newRow("sale orders, billing manage") << 2 << billingOnly << true << "55 sale order(s)";
    QTest::newRow("sale orders, quotations manage only") << 2 << quotationsManage << false << "55 sale order(s)";
}

void QuotationListScreenTest::actionsFollowTheModuleRights()
{
    QFETCH(int, collection);
    QFETCH(QByteArray, rights);
    QFETCH(bool, changes);
    QFETCH(QString, subtitle);
    const QuotationCollection *collections[] = {&QuotationCollection::quotations(),
                                                &QuotationCollection::proformaInvoices(),
                                                &QuotationCollection::saleOrders()};
    QuotationScreensFixture f(*collections[collection], rights);
    // The page brings two cards while the subtitle speaks of 55 documents, so a subtitle that
    // merely counted the cards would not pass.
    QTRY_COMPARE(f.cards().size(), 2);
    QVERIFY(f.screen->findChildren<QLabel *>().size() > 0);
    bool subtitleShown = false;
    // The subtitle is looked for by its exact text among all labels of the screen, wherever it is
    // placed.
    for (QLabel *l : f.screen->findChildren<QLabel *>())
        subtitleShown = subtitleShown || l->text() == subtitle;
    QVERIFY(subtitleShown);
    // Without the right the button is absent, not just disabled, so the check is whether it
    // exists. The same goes for Convert and Delete on the cards below, while View stays for
    // everyone.
    QCOMPARE(f.screen->findChild<QPushButton *>(QStringLiteral("newDocumentButton")) != nullptr, changes);
    for (QWidget *card : f.cards()) {
        QVERIFY(card->findChild<QToolButton *>(QStringLiteral("viewShareButton")));
        QCOMPARE(card->findChild<QToolButton *>(QStringLiteral("convertButton")) != nullptr, changes);
        QCOMPARE(card->findChild<QToolButton *>(QStringLiteral("deleteButton")) != nullptr, changes);
    }
    QCOMPARE(label(f.card(0), "quotationSubtitle")->text(), QStringLiteral("₹1180.00 · Pending"));
}

void QuotationListScreenTest::convertedCardOffersOnlyViewing()
{
    // The rights allow changes here, so the missing Convert and Delete buttons can only be due to
    // the document having been converted.
    QuotationScreensFixture f(QuotationCollection::quotations(), quotationsManage,
                              Json::array({QuotationScreensFixture::document("q1", "QT-1", true)}), 1);
    QTRY_COMPARE(f.cards().size(), 1);
    QWidget *card = f.card(0);
    QCOMPARE(label(card, "quotationSubtitle")->text(), QStringLiteral("₹1180.00 · Converted to a bill"));
    QVERIFY(card->findChild<QToolButton *>(QStringLiteral("viewShareButton")));
    QVERIFY(card->findChild<QLabel *>(QStringLiteral("convertedIcon")));
    QVERIFY(!card->findChild<QToolButton *>(QStringLiteral("convertButton")));
    QVERIFY(!card->findChild<QToolButton *>(QStringLiteral("deleteButton")));
}

// A row shows, and a screen reader hears, whose document it is and of which day, before its
// amount and state: the number, the customer ("Walk-in" without one), the day, the amount, the state.
void QuotationListScreenTest::rowsReadAsSeen()
{
    // The first document has a customer and the second is left without one, to cover both the name
    // and "Walk-in".
    Json named = QuotationScreensFixture::document("q1", "QT-56");
    named["customerName"] = "Priya Kulkarni";
    named["grandTotal"] = 112;
    QuotationScreensFixture f(QuotationCollection::quotations(), quotationsManage,
                              Json::array({named, QuotationScreensFixture::document("q2", "QT-57", true)}), 2);
    QTRY_COMPARE(f.cards().size(), 2);
    auto *rows = f.screen->findChild<RowWidgetView *>();
    QVERIFY(rows);
    // Two cards in the list are not enough here: the widget of row 0 is read further down, so both
    // row widgets must have been built.
    QTRY_COMPARE(rows->builtCount(), 2);
    // Reads the text the model offers to assistive technology for a row, which does not depend on
    // the row's widget.
    const auto heard = [rows](int row) {
        return rows->model()->index(row, 0).data(Qt::AccessibleTextRole).toString();
    };
    QCOMPARE(heard(0), QStringLiteral("QT-56, Priya Kulkarni · 5/3/2025, ₹112.00 · Pending"));
    QCOMPARE(heard(1), QStringLiteral("QT-57, Walk-in · 5/3/2025, ₹1180.00 · Converted to a bill"));
    // The row can also be reached as a widget. Its accessible name has to be the same as the
    // model's text, or one row would be read in two ways.
    QCOMPARE(QAccessible::queryAccessibleInterface(rows->rowWidget(0))->text(QAccessible::Name), heard(0));
}

// Sets up server and session by hand, because the very first load has to fail: the 500 is scripted
// before the screen exists, and no card ever arrives.
void QuotationListScreenTest::failedLoadWithoutCardsShowsOnlyTheError()
{
    TestServer server;
    BillsSession session(server);
    session.signIn(quotationsManage);
    server.onJson("GET", "/quotations", 500, R"({"message":"Quotations are unavailable."})");
    auto *screen = new QuotationListScreen(session.store(), QuotationCollection::quotations());
    session.show(screen);
    // The condition is polled from the moment the screen is shown, so it tests the controller for
    // null before asking it for an error.
    QTRY_VERIFY(screen->controller() && screen->controller()->error());
    QTRY_VERIFY(label(screen, "quotationsError")->isVisible());
    QCOMPARE(label(screen, "quotationsError")->text(), QStringLiteral("Quotations are unavailable."));
    // A failed load says nothing about how many documents there are, so the notice for an empty
    // list must stay hidden beside the error.
    QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("quotationsEmpty"))->isVisible());
}

// The account is an index into the account box, where 0 is "None (fully due)". The body is the
// exact JSON expected in the request, and "{}" stands for a conversion without payment.
void QuotationListScreenTest::conversionPayments_data()
{
    QTest::addColumn<int>("account");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("backToNone");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("due");
    // 100 paid of 1180 leaves 1080 due.
    QTest::newRow("cash and 100") << 1 << "100" << false
                                  << QByteArray(R"({"payments":[{"accountId":"acc_cash","amount":100.0}]})")
                                  << QStringLiteral("₹1080.00 stays due.");
    QTest::newRow("none after typing") << 2 << "100" << true << QByteArray("{}")
                                       << QStringLiteral("No payment will be recorded: ₹1180.00 stays due.");
    QTest::newRow("zero") << 1 << "0" << false << QByteArray("{}")
                          << QStringLiteral("No payment will be recorded: ₹1180.00 stays due.");
    // A negative amount is a readable number and counts as no payment, like zero. Text that cannot
    // be read as a number is refused instead, as unreadableAmountIsRefused shows.
    QTest::newRow("negative") << 1 << "-5" << false << QByteArray("{}")
                              << QStringLiteral("No payment will be recorded: ₹1180.00 stays due.");
    // As the billing page fills it: the whole total.
    QTest::newRow("empty") << 1 << "" << false
                           << QByteArray(R"({"payments":[{"accountId":"acc_cash","amount":1180.0}]})")
                           << QStringLiteral("Amount left empty: the whole ₹1180.00 is recorded as paid.");
}

void QuotationListScreenTest::conversionPayments()
{
    QFETCH(int, account);
    QFETCH(QString, amount);
    QFETCH(bool, backToNone);
    QFETCH(QByteArray, body);
    QFETCH(QString, due);
    QuotationScreensFixture f(QuotationCollection::quotations(), quotationsManage);
    f.server.onJson("POST", "/quotations/q1/convert", 201, QByteArray::fromStdString(billJson("b9").dump()));
    QTRY_COMPARE(f.cards().size(), 2);
    QuotationConvertDialog *dialog = openConversion(f);
    QVERIFY(dialog);
    auto *accounts = dialog->findChild<QComboBox *>(QStringLiteral("convertAccountField"));
    // Compared without waiting: the accounts must already be in the box when the dialog comes up.
    // The three entries are "None" and two accounts.
    QCOMPARE(accounts->count(), 3);
    QCOMPARE(accounts->itemText(0), QStringLiteral("None (fully due)"));
    auto *amountField = dialog->findChild<QLineEdit *>(QStringLiteral("convertAmountField"));
    // With "None" selected there is nothing to pay into, so the amount cannot be typed until an
    // account is picked.
    QVERIFY(!amountField->isEnabled());
    accounts->setCurrentIndex(account);
    QVERIFY(amountField->isEnabled());
    // In the "empty" row this types nothing, so the field stays as it was when the account was
    // picked.
    QTest::keyClicks(amountField, amount);
    if (backToNone) {
        accounts->setCurrentIndex(0);
        QVERIFY(!amountField->isEnabled());
        // Going back to "None" keeps the typed amount in the disabled field, yet the expected body
        // is "{}": the account decides whether a payment is sent, not the text.
        QCOMPARE(amountField->text(), amount);
    }
    QCOMPARE(label(dialog, "conversionTotal")->text(), QStringLiteral("Total: ₹1180.00"));
    QCOMPARE(label(dialog, "conversionDue")->text(), due);
    // Counted just before the click, so that exactly one further load can be laid to the
    // conversion.
    const int loads = f.count("GET", "/quotations");
    dialog->findChild<QPushButton *>(QStringLiteral("convertButton"))->click();
    QTRY_VERIFY(!qobject_cast<QuotationConvertDialog *>(f.top()));
    // Comparing the whole list checks the number of requests as well as the body: a second
    // conversion would make it longer.
    QCOMPARE(f.bodies("POST", "/quotations/q1/convert"), QList<QByteArray>{body});
    // The controller reloads the list after the conversion.
    QTRY_COMPARE(f.count("GET", "/quotations"), loads + 1);
}

void QuotationListScreenTest::unreadableAmountIsRefused()
{
    QuotationScreensFixture f(QuotationCollection::quotations(), quotationsManage);
    QTRY_COMPARE(f.cards().size(), 2);
    QuotationConvertDialog *dialog = openConversion(f);
    QVERIFY(dialog);
    dialog->findChild<QComboBox *>(QStringLiteral("convertAccountField"))->setCurrentIndex(1);
    // A thousands separator makes the amount unreadable; it is not skipped to give 1000.
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("convertAmountField")), QStringLiteral("1,000"));
    dialog->findChild<QPushButton *>(QStringLiteral("convertButton"))->click();
    QVERIFY(label(dialog, "convertAmountError")->isVisible());
    QCOMPARE(label(dialog, "convertAmountError")->text(), QStringLiteral("Enter a valid amount."));
    // Refused on the spot: nothing started.
    QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("convertButton"))->isEnabled());
    QCOMPARE(f.count("POST", "/quotations/q1/convert"), 0);
    QCOMPARE(f.top(), dialog);
    // So is an amount beyond the limits of one, in its own words.
    auto *amountField = dialog->findChild<QLineEdit *>(QStringLiteral("convertAmountField"));
    amountField->clear();
    // One hundredth above the highest amount allowed, 1000000000.00, so the limit is tested right
    // at its edge.
    QTest::keyClicks(amountField, QStringLiteral("1000000000.01"));
    dialog->findChild<QPushButton *>(QStringLiteral("convertButton"))->click();
    QCOMPARE(label(dialog, "convertAmountError")->text(), QStringLiteral("Cannot exceed ₹1000000000.00."));
    QCOMPARE(f.count("POST", "/quotations/q1/convert"), 0);
}

void QuotationListScreenTest::conversionRunsOnceAndHoldsTheDialog()
{
    QuotationScreensFixture f(QuotationCollection::quotations(), quotationsManage);
    // The handler waits at the gate, which holds the conversion in flight while the checks below
    // look at the dialog and the cards.
    f.server.on("POST", "/quotations/q1/convert", [&f](const httplib::Request &, httplib::Response &res) {
        f.gate.wait();
        res.status = 201;
        res.set_content(billJson("b9").dump(), "application/json");
    });
    QTRY_COMPARE(f.cards().size(), 2);
    QuotationConvertDialog *dialog = openConversion(f);
    QVERIFY(dialog);
    auto *convert = dialog->findChild<QPushButton *>(QStringLiteral("convertButton"));
    // A double click and a further click try to start the conversion several times before its
    // reply can come.
    QTest::mouseDClick(convert, Qt::LeftButton);
    convert->click();
    // One request waiting at the gate shows that the conversion has reached the server, so the
    // states below are those of a running conversion.
    QTRY_COMPARE(f.gate.waiting(), 1);
    QVERIFY(!convert->isEnabled());
    QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->isEnabled());
    // The card's own actions wait too. (The dialog over the list disables the whole page
    // beneath it; what counts here is each card's own state.)
    QVERIFY(!f.card(0)->findChild<QToolButton *>(QStringLiteral("convertButton"))->isEnabledTo(f.card(0)));
    QVERIFY(!f.card(0)->findChild<QToolButton *>(QStringLiteral("deleteButton"))->isEnabledTo(f.card(0)));
    // Only the document being converted is held; the other card keeps its Convert button.
    QVERIFY(f.card(1)->findChild<QToolButton *>(QStringLiteral("convertButton"))->isEnabledTo(f.card(1)));
    // Escape would normally close the dialog. While the conversion runs it must stay, as Cancel is
    // disabled too.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QCOMPARE(f.top(), dialog);
    f.gate.open();
    QTRY_VERIFY(!qobject_cast<QuotationConvertDialog *>(f.top()));
    // Counted again after the reply, in case one of the extra clicks was held back and sent later.
    QCOMPARE(f.count("POST", "/quotations/q1/convert"), 1);
}

void QuotationListScreenTest::refusedConversionKeepsTheDialog()
{
    QuotationScreensFixture f(QuotationCollection::quotations(), quotationsManage);
    f.server.onJson("POST", "/quotations/q1/convert", 409, R"({"message":"This document has already been converted."})");
    QTRY_COMPARE(f.cards().size(), 2);
    QuotationConvertDialog *dialog = openConversion(f);
    QVERIFY(dialog);
    dialog->findChild<QPushButton *>(QStringLiteral("convertButton"))->click();
    QTRY_VERIFY(label(dialog, "convertError")->isVisible());
    QCOMPARE(label(dialog, "convertError")->text(), QStringLiteral("This document has already been converted."));
    QCOMPARE(f.top(), dialog);
    QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("convertButton"))->isEnabled());
    // The list beneath shows the server's message as well, so the reason is still there once the
    // dialog is closed.
    QCOMPARE(label(f.screen, "quotationsError")->text(), QStringLiteral("This document has already been converted."));
}

// What the back-end would refuse of the bill (its product has no HSN code, and the customer has a
// GSTIN) is said as the dialog opens, by the bill form's own check, and Convert is not offered:
// nothing is sent, not even by Return in a field. The refusal is heard as it shows.
void QuotationListScreenTest::refusalIsSaidBeforeConvert_data()
{
    // Each collection comes with rights that put a Convert button on its cards, since
    // openConversion needs one to click.
    QTest::addColumn<int>("collection");
    QTest::addColumn<QByteArray>("rights");
    QTest::newRow("quotation") << 0 << quotationsManage;
    QTest::newRow("proforma invoice") << 1 << billingManageRights;
    QTest::newRow("sale order") << 2 << billingManageRights;
}

void QuotationListScreenTest::refusalIsSaidBeforeConvert()
{
    QFETCH(int, collection);
    QFETCH(QByteArray, rights);
    const QuotationCollection &documents = collectionAt(collection);
    QuotationScreensFixture f(documents, rights, Json::array({registeredCustomersDocument()}));
    // Scripted before the dialog opens, because opening it is what sends the check.
    f.server.onJson("POST", "/bills/preview", 422, hsnRefusal);
    QTRY_COMPARE(f.cards().size(), 1);
    // Has to be listening before the dialog opens, or the showing of the refusal could be missed.
    AccessibilityRecorder heard;
    QuotationConvertDialog *dialog = openConversion(f);
    QVERIFY(dialog);
    QTRY_VERIFY(label(dialog, "convertError")->isVisible());
    QCOMPARE(label(dialog, "convertError")->text(), hsnRefusalText());
    auto *convert = dialog->findChild<QPushButton *>(QStringLiteral("convertButton"));
    QVERIFY(!convert->isEnabled());
    const QList<HeardEvent> shown = heard.events(QAccessible::ObjectShow);
    // Being visible is not enough: some object with the alert role must be shown under the
    // refusal's text for it to be announced.
    QVERIFY2(std::any_of(shown.begin(), shown.end(),
                         [](const HeardEvent &e) {
                             return e.role == QAccessible::AlertMessage && e.name == hsnRefusalText();
                         }),
             qPrintable(heard.transcript()));

    // The check asked about the bill the conversion makes: the customer, the line as quoted.
    const QList<QByteArray> previews = f.bodies("POST", "/bills/preview");
    QCOMPARE(previews.size(), 1);
    const Json asked = Json::parse(previews.first().toStdString());
    QVERIFY(asked["customerId"] == "cus_gst");
    QVERIFY(asked["taxMode"] == "WITH_GST");
    QVERIFY(asked["items"][0]["productId"] == "prd_dal");
    // The quoted price is sent as an override, so the check is made at the 90 of the document
    // whatever the product costs now.
    QCOMPARE(asked["items"][0]["unitPriceOverride"].get<double>(), 90.0);
    QCOMPARE(asked["items"][0]["itemDiscountPercent"].get<double>(), 10.0);
    // The check goes out on opening, before a payment can be chosen.
    QVERIFY(!asked.contains("payments"));

    // Return in a field sends the form: it says the refusal again and sends nothing.
    dialog->findChild<QComboBox *>(QStringLiteral("convertAccountField"))->setCurrentIndex(1);
    QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("convertAmountField")), Qt::Key_Return);
    // Gives a request sent by mistake time to arrive; a count of zero taken at once would prove
    // little.
    QTest::qWait(50);
    QCOMPARE(f.count("POST", documents.basePath + QStringLiteral("/q1/convert")), 0);
    QCOMPARE(label(dialog, "convertError")->text(), hsnRefusalText());
    QVERIFY(!convert->isEnabled());
}

// A refusal of the conversion itself is not offered again as it stands: no "Try again" on the
// list, no Convert until the payment changes. A conversion that got no reply may yet succeed:
// the list keeps "Try again" and the dialog its Convert.
void QuotationListScreenTest::conversionFailureOffersRetryOnlyWhenItCanSucceed_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("message");
    // A refusal is shown in the server's own words. Without a reply there are none, so the second
    // row expects a general message.
    QTest::newRow("refused") << true << QStringLiteral("Account not found.");
    QTest::newRow("no reply") << false << QStringLiteral("Something went wrong. Please try again.");
}

void QuotationListScreenTest::conversionFailureOffersRetryOnlyWhenItCanSucceed()
{
    QFETCH(bool, refused);
    QFETCH(QString, message);
    QuotationScreensFixture f(QuotationCollection::quotations(), quotationsManage);
    f.server.on("POST", "/quotations/q1/convert", [refused](const httplib::Request &, httplib::Response &res) {
        if (refused) {
            res.status = 422;
            res.set_content(R"({"message":"Account not found."})", "application/json");
            return;
        }
        // Promises 64 bytes, writes the 6 of the opening fragment and returns false, which makes
        // the server break off. The client is left with a truncated reply and cannot tell whether
        // the conversion was made.
        res.set_content_provider(64, "application/json", [](std::size_t, std::size_t, httplib::DataSink &sink) {
            sink.write(R"({"id":)", 6);
            return false;
        });
    });
    QTRY_COMPARE(f.cards().size(), 2);
    QuotationConvertDialog *dialog = openConversion(f);
    QVERIFY(dialog);
    // The check could not be made (no such route here): that refuses nothing.
    QTRY_VERIFY(!dialog->check()->isChecking());
    QVERIFY(!label(dialog, "convertError")->isVisible());
    dialog->findChild<QComboBox *>(QStringLiteral("convertAccountField"))->setCurrentIndex(1);
    auto *convert = dialog->findChild<QPushButton *>(QStringLiteral("convertButton"));
    convert->click();
    QTRY_VERIFY(label(dialog, "convertError")->isVisible());
    QCOMPARE(label(dialog, "convertError")->text(), message);
    QCOMPARE(label(f.screen, "quotationsError")->text(), message);
    auto *tryAgain = f.screen->findChild<QPushButton *>(QStringLiteral("tryAgainButton"));
    // The button may be missing or just hidden, and both count as not offered. Visibility is asked
    // relative to the screen, whatever holds above it.
    QCOMPARE(tryAgain && tryAgain->isVisibleTo(f.screen), !refused);
    // Awaited, since the button may settle a moment after the message is shown.
    QTRY_COMPARE(convert->isEnabled(), !refused);
    QCOMPARE(f.count("POST", "/quotations/q1/convert"), 1);
    if (!refused)
        return;
    // Another account is another conversion: offered again.
    dialog->findChild<QComboBox *>(QStringLiteral("convertAccountField"))->setCurrentIndex(2);
    QVERIFY(convert->isEnabled());
    QVERIFY(!label(dialog, "convertError")->isVisible());
}

void QuotationListScreenTest::failedAccountsAreSaid()
{
    QuotationScreensFixture f(QuotationCollection::quotations(), quotationsManage);
    // The list has its own route and still loads; only the accounts fail.
    f.server.onJson("GET", "/accounts", 500, R"({"message":"Down"})");
    f.server.onJson("POST", "/quotations/q1/convert", 201, QByteArray::fromStdString(billJson("b9").dump()));
    QTRY_COMPARE(f.cards().size(), 2);
    QuotationConvertDialog *dialog = openConversion(f);
    QVERIFY(dialog);
    QCOMPARE(label(dialog, "convertAccountsError")->text(), QStringLiteral("Could not load the accounts."));
    // The one entry left is the choice without an account, so the document can still be converted,
    // with the whole total due and "{}" as the body.
    QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("convertAccountField"))->count(), 1);
    dialog->findChild<QPushButton *>(QStringLiteral("convertButton"))->click();
    QTRY_VERIFY(!qobject_cast<QuotationConvertDialog *>(f.top()));
    QCOMPARE(f.bodies("POST", "/quotations/q1/convert"), QList<QByteArray>{"{}"});
}

// A conversion is seen and heard with the new bill's number. The Convert button that opened the
// dialog goes with the conversion (the list reloads beneath the dialog): the focus moves once, from
// the dialog onto the converted document. Escape gives it back to the Convert button, once.
void QuotationListScreenTest::conversionFocusAndBillNumber_data()
{
    QTest::addColumn<bool>("converted");
    QTest::newRow("converted") << true;
    QTest::newRow("escaped") << false;
}

void QuotationListScreenTest::conversionFocusAndBillNumber()
{
    QFETCH(bool, converted);
    QuotationScreensFixture f(QuotationCollection::quotations(), quotationsManage);
    f.server.onJson("POST", "/quotations/q1/convert", 201, QByteArray::fromStdString(billJson("b9", "INV-000042").dump()));
    QTRY_COMPARE(f.cards().size(), 2);
    // A widget holds the application's focus only while its window is active, so the window is
    // activated and awaited before any focus is compared.
    f.session.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.session.window));
    auto *convert = f.card(0)->findChild<QToolButton *>(QStringLiteral("convertButton"));
    // Puts the focus where a keyboard user would have it, so that closing the dialog has a place
    // to return to.
    convert->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), convert);
    QuotationConvertDialog *dialog = openConversion(f);
    QVERIFY(dialog);
    // Once converted, the reloaded list shows the document as such.
    f.page["items"][0]["convertedToBillId"] = "b9";
    // Starts after the dialog has opened, so the move into the dialog is not recorded and the list
    // holds what follows from closing it.
    AccessibilityRecorder heard;
    if (converted)
        dialog->findChild<QPushButton *>(QStringLiteral("convertButton"))->click();
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!qobject_cast<QuotationConvertDialog *>(f.top()));
    // The button found earlier is a valid target only after Escape. After a conversion its card no
    // longer has one, and the card itself takes the focus.
    QWidget *expected = converted ? f.card(0) : static_cast<QWidget *>(convert);
    QTRY_COMPARE(QApplication::focusWidget(), expected);
    // Lets focus events still in the queue be delivered, so that a late second move would be in
    // the record.
    QCoreApplication::processEvents();

    // Qt tells of a row taking the focus twice, as the list's current item and as the widget: the
    // same object, one move.
    const QList<HeardEvent> moves = heard.focusMoves();
    QVERIFY2(!moves.isEmpty(), qPrintable(heard.transcript()));
    for (const HeardEvent &move : moves)
        QVERIFY2(move.object == expected, qPrintable(heard.transcript()));
    const QString said = QStringLiteral("QT-1 converted to bill INV-000042.");
    if (converted) {
        QTRY_COMPARE(f.session.navigator()->snackBar()->text(), said);
        QVERIFY(f.card(0)->findChildren<QToolButton *>(QStringLiteral("convertButton")).isEmpty());
    } else {
        // The name heard includes the document's number, which tells this Convert button from the
        // one on the other card.
        QCOMPARE(heard.focusNames(), QStringList{QStringLiteral("Convert to bill, QT-1")});
        QCOMPARE(f.count("POST", "/quotations/q1/convert"), 0);
    }
    const auto saidHeard = std::any_of(heard.events().cbegin(), heard.events().cend(),
                                       [&said](const HeardEvent &e) { return e.name == said; });
    // Must hold both ways: the bill number is announced after a conversion, and nothing of the
    // kind is heard after Escape.
    QCOMPARE(saidHeard, converted);
}

void QuotationListScreenTest::deletionAsksThenReloads()
{
    QuotationScreensFixture f(QuotationCollection::saleOrders(), R"({"billing":"MANAGE"})");
    // Answers requests that have no scripted route: a deletion succeeds with 204, which carries no
    // body, and anything else is not found.
    f.server.setFallback([](const httplib::Request &req, httplib::Response &res) {
        res.status = req.method == "DELETE" ? 204 : 404;
    });
    QTRY_COMPARE(f.cards().size(), 2);
    const int loads = f.count("GET", "/sale-orders");
    // The second card is used, so a dialog or request that took the first document would show QT-1
    // or q1 and fail.
    f.card(1)->findChild<QToolButton *>(QStringLiteral("deleteButton"))->click();
    QTRY_VERIFY(qobject_cast<ConfirmDialog *>(f.top()));
    bool asked = false;
    for (QLabel *l : f.top()->findChildren<QLabel *>())
        asked = asked || l->text() == QStringLiteral("This will permanently delete \"QT-2\".");
    QVERIFY(asked);
    // The request is sent on confirmation; the click on Delete only brings up the question.
    qobject_cast<ConfirmDialog *>(f.top())->confirmButton()->click();
    QTRY_COMPARE(f.count("DELETE", "/sale-orders/q2"), 1);
    QTRY_COMPARE(f.count("GET", "/sale-orders"), loads + 1);
}

void QuotationListScreenTest::closingTheNewPageReloadsTheList()
{
    QuotationScreensFixture f(QuotationCollection::proformaInvoices(), R"({"billing":"MANAGE"})");
    const int loads = f.count("GET", "/proforma-invoices");
    f.screen->findChild<QPushButton *>(QStringLiteral("newDocumentButton"))->click();
    QTRY_VERIFY(f.top()->findChild<QuotationEntryPage *>() || qobject_cast<QuotationEntryPage *>(f.top()));
    // The page may be the top widget itself or lie inside it, so both are tried, in the same way
    // as in the wait above.
    QuotationEntryPage *page = qobject_cast<QuotationEntryPage *>(f.top());
    if (!page)
        page = f.top()->findChild<QuotationEntryPage *>();
    // Compares addresses: the page must work on the very collection object of the list it was
    // opened from.
    QCOMPARE(&page->collection(), &QuotationCollection::proformaInvoices());
    // Back without saving.
    QVERIFY(f.session.navigator()->pop());
    // The list reloads when the page closes, whether or not anything was saved there.
    QTRY_COMPARE(f.count("GET", "/proforma-invoices"), loads + 1);
}

TESSALY_TEST(QuotationListScreenTest)
