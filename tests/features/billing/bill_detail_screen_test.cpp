/*
 * Checks the text written for a bill's moments, taxes and line discounts, and the behaviour of the
 * bill page against a test server. The text tests call the formatting functions directly, while
 * the page tests build a fixture that signs in, pushes the page over a home widget and waits for
 * the first load. A test that needs another record replaces the fixture's bill, opens the billing
 * screen with an edit button and pops it, which makes the page load again. Results are read from
 * named widgets, the navigator's route count and the requests the server received. Loads and
 * dialogs finish later than the click that starts them, so tests wait for one visible sign of the
 * change before they check the rest.
 */
#include "bill_detail_screen_test.h"

#include "bills_session.h"

#include "core/billing/bill_models.h"
#include "core/common/number_format.h"
#include "support/due_note_json.h"
#include "support/test_main.h"
#include "ui/layout/titled_page.h"
#include "features/billing/bill_detail_screen.h"
#include "features/billing/bill_text.h"
#include "features/billing/billing_pages.h"
#include "features/billing/billing_screen.h"
#include "features/invoice/invoice_preview_screen.h"
#include "platform/ui/snack_bar.h"
#include "support/bill_json.h"
#include "support/invoice_json.h"
#include "support/page_probe.h"
#include "support/server_gate.h"

#include <httplib.h>

#include <QAccessible>
#include <QLabel>
#include <QPdfView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// The bill most page tests start from. Its totals are set by hand and are not the sum of its
// lines: the lines come to 200 + 150 + 243 = 593, while the subtotal is 400. The summary checks
// therefore hold only if the page shows the figures the server sent. The totals agree among
// themselves: 400 - 50 = 350 taxable, plus 45 + 45 tax, gives 440.
Json taxedBill()
{
    Json bill = billJson("b1", "INV-00042");
    bill["customerName"] = "Salt & Spice Traders";
    bill["createdByName"] = "Ramesh Sharma";
    bill["billDate"] = "2025-03-05T08:35:00.000Z"; // 14:05 in India
    Json item{{"id", "bit_1"},          {"productId", "prd_1"},      {"productName", "Atta"},
              {"unitPriceAtSale", 100}, {"quantity", 2},             {"itemDiscountPercent", nullptr},
              {"itemDiscountAmount", 0}, {"lineTotal", 200},         {"cgstPercent", 0},
              {"sgstPercent", 0},       {"igstPercent", 18},         {"cgstAmount", 0},
              {"sgstAmount", 0},        {"igstAmount", 36},          {"cessPercent", 0},
              {"cessAmount", 0}};
    // Each further line is a copy of the one before with some fields changed, so the order
    // matters: the third line takes its zero IGST from the second, and only the first line carries
    // a tax label.
    Json plain = item;
    plain["id"] = "bit_2";
    plain["productName"] = "Loose rice";
    plain["quantity"] = 1.5;
    plain["igstPercent"] = 0;
    plain["igstAmount"] = 0;
    plain["lineTotal"] = 150;
    Json discounted = plain;
    discounted["id"] = "bit_3";
    discounted["productName"] = "Toor dal";
    // 3 × 90 is 270, less 10% (27) leaves the line total of 243.
    discounted["unitPriceAtSale"] = 90;
    discounted["quantity"] = 3;
    discounted["itemDiscountPercent"] = 10;
    discounted["itemDiscountAmount"] = 27;
    discounted["lineTotal"] = 243;
    bill["items"] = Json::array({item, plain, discounted});
    bill["subtotal"] = 400;
    bill["billDiscountAmount"] = 50;
    bill["taxableAmount"] = 350;
    bill["cgstAmount"] = 45;
    bill["sgstAmount"] = 45;
    bill["grandTotal"] = 440;
    bill["paidAmount"] = 440;
    return bill;
}

// The page of bill b1 pushed from a list stand-in, for a member with the given rights.
struct BillDetailScreenFixture : PageProbe {
    // What the server's handlers read, kept alive until the server has stopped.
    Json bill = taxedBill();
    // Members are destroyed in reverse order, so the session, which is built on the server, goes
    // before it, and the bill goes last.
    TestServer server;
    ServerGate gate;
    BillsSession session{server};
    QWidget *home = new QWidget;
    BillDetailScreen *screen = nullptr;
    // Number of routes with only the home widget shown. A deletion that succeeds brings the count
    // back to this; one more means that the bill page is still open.
    int baseRoutes = 0;

    // Leaves the page loaded, or failed when serveBill is false, since no reply is then set up for
    // the bill. The handler writes out the bill at each request and not once here, so a record a
    // test assigns later is what the next load receives. Waiting for the first load also means
    // that it has been answered before a test replaces the record.
    explicit BillDetailScreenFixture(const QByteArray &rights = billingManageRights, bool serveBill = true)
    {
        session.signIn(rights);
        if (serveBill) {
            server.on("GET", "/bills/b1", [this](const httplib::Request &, httplib::Response &res) {
                res.set_content(bill.dump(), "application/json");
            });
        }
        session.show(home);
        // Counted before the page is pushed, so the page itself is not part of it.
        baseRoutes = session.navigator()->routeCount();
        (void)openBillDetailScreen(home, session.store(), QStringLiteral("b1"));
        QTRY_VERIFY(session.navigator()->topContent()->findChild<BillDetailScreen *>());
        screen = session.navigator()->topContent()->findChild<BillDetailScreen *>();
        // The screen is known only once it has been pushed, so the inherited probe is pointed at
        // it here, before a test looks anything up.
        page = screen;
        QTRY_VERIFY(!screen->isLoading());
    }

    // Read afresh at each call, because the title changes from "Bill" to the bill's number when a
    // record arrives, and again when a reload brings another number.
    QString title() const { return screen->findChild<TitledPage *>()->title(); }

    // Opens the delete dialog and types reason into it.
    QWidget *openDeleteDialog(const QString &reason)
    {
        child<QToolButton>(QStringLiteral("deleteBillAction"))->click();
        // Returns null if the dialog does not come up in time. The QTRY macros cannot be used
        // here: on failure they return without a value, which a function returning a pointer does
        // not allow.
        const auto open = [this] { return session.navigator()->topContent()->objectName() == "deleteBillDialog"; };
        if (!QTest::qWaitFor(open))
            return nullptr;
        QWidget *dialog = session.navigator()->topContent();
        // Typed as key presses, so the text passes through the field's own input handling as a
        // user's would.
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("deleteReasonField")), reason);
        return dialog;
    }
};

// A credit note as a bill's reply lists it.
QByteArray creditNoteJson(const char *number, const char *appliedAt, double dueReduction, double refunded,
                          double credit = 0)
{
    // Returned as text so that a data row can join several notes with commas inside brackets and
    // keep the whole array in one column. The three amounts are how the note settled: off the due,
    // refunded, and kept as store credit.
    return QByteArray::fromStdString(
        dueNoteJson("creditNoteNumber", number, appliedAt, dueReduction, refunded, credit).dump());
}

} // namespace

// India is 5 hours 30 minutes ahead of UTC, so the date can differ as well as the hour: 18:35 UTC
// on 4 March is 00:05 on 5 March. The rows also cover both places where a 12-hour clock goes wrong
// easily, since midnight and noon are both written as 12.
void BillDetailScreenTest::momentIsWrittenInIndia_data()
{
    QTest::addColumn<QDateTime>("instant");
    QTest::addColumn<QString>("text");
    QTest::newRow("five past midnight") << QDateTime(QDate(2025, 3, 4), QTime(18, 35), Qt::UTC)
                                        << QStringLiteral("05/03/2025 at 12:05 AM");
    QTest::newRow("noon") << QDateTime(QDate(2025, 3, 5), QTime(6, 30), Qt::UTC)
                          << QStringLiteral("05/03/2025 at 12:00 PM");
    QTest::newRow("a minute to midnight") << QDateTime(QDate(2025, 3, 5), QTime(18, 29), Qt::UTC)
                                          << QStringLiteral("05/03/2025 at 11:59 PM");
    QTest::newRow("afternoon") << QDateTime(QDate(2025, 3, 5), QTime(8, 35), Qt::UTC)
                               << QStringLiteral("05/03/2025 at 02:05 PM");
}

void BillDetailScreenTest::momentIsWrittenInIndia()
{
    QFETCH(QDateTime, instant);
    QFETCH(QString, text);
    QCOMPARE(billDateTimeText(instant), text);
}

// Only rates above zero are named, in the order CGST, SGST, IGST, cess. The label begins with a
// space and "@" so that it can follow the product name directly, as in "Atta @ IGST 18%", and it
// is empty for an untaxed line so that the name stands alone.
void BillDetailScreenTest::taxLabels_data()
{
    QTest::addColumn<QList<double>>("rates"); // CGST, SGST, IGST, cess
    QTest::addColumn<QString>("label");
    QTest::newRow("IGST") << QList<double>{0, 0, 18, 0} << QStringLiteral(" @ IGST 18%");
    QTest::newRow("untaxed") << QList<double>{0, 0, 0, 0} << QString();
    QTest::newRow("halves kept") << QList<double>{2.5, 2.5, 0, 0} << QStringLiteral(" @ CGST 2.5% + SGST 2.5%");
    QTest::newRow("with cess") << QList<double>{14, 14, 0, 12} << QStringLiteral(" @ CGST 14% + SGST 14% + Cess 12%");
    // Three decimals must survive: rounding to two would show a rate that is not the one charged.
    QTest::newRow("a rate's own digits") << QList<double>{0.125, 0.125, 0, 0}
                                         << QStringLiteral(" @ CGST 0.125% + SGST 0.125%");
}

// The rates are taken by position, so a data row must keep the column's order and give all four.
void BillDetailScreenTest::taxLabels()
{
    QFETCH(QList<double>, rates);
    QFETCH(QString, label);
    BillItem item;
    item.cgstPercent = rates[0];
    item.sgstPercent = rates[1];
    item.igstPercent = rates[2];
    item.cessPercent = rates[3];
    QCOMPARE(billItemTaxLabel(item), label);
}

// What a line's amount is made of: quantity × price, less its discount when it has one.
void BillDetailScreenTest::lineRowShowsItsDiscount_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    // Optional, because a percentage that was not sent differs from one of zero: without it, a
    // discount amount can still have to be shown.
    QTest::addColumn<std::optional<double>>("percent");
    QTest::addColumn<double>("discount");
    QTest::addColumn<QString>("text");
    QTest::newRow("no discount") << 3.0 << 90.0 << std::optional<double>() << 0.0 << QStringLiteral("3.0 × ₹90.00");
    QTest::newRow("0 %") << 3.0 << 90.0 << std::optional<double>(0) << 0.0 << QStringLiteral("3.0 × ₹90.00");
    QTest::newRow("10 %") << 3.0 << 90.0 << std::optional<double>(10) << 27.0
                          << QStringLiteral("3.0 × ₹90.00 − 10%");
    // 2 × 40 is 80, and 12.5% of that is 10. The percentage keeps its half and is preferred to the
    // amount when both are present.
    QTest::newRow("12.5 %") << 2.0 << 40.0 << std::optional<double>(12.5) << 10.0
                            << QStringLiteral("2.0 × ₹40.00 − 12.5%");
    // With no percentage to name, the row falls back to the amount in rupees: 1.5 × 100 less 15
    // explains a total of 135.
    QTest::newRow("an amount sent without its percentage") << 1.5 << 100.0 << std::optional<double>() << 15.0
                                                           << QStringLiteral("1.5 × ₹100.00 − ₹15.00");
}

void BillDetailScreenTest::lineRowShowsItsDiscount()
{
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(std::optional<double>, percent);
    QFETCH(double, discount);
    QFETCH(QString, text);
    BillItem item;
    item.quantity = quantity;
    item.unitPriceAtSale = price;
    item.itemDiscountPercent = percent;
    item.itemDiscountAmount = discount;
    QCOMPARE(billItemRateText(item), text);
}

// Reads the whole page of the taxed bill once, for a member who may manage bills, so the three
// changing actions must be offered too.
void BillDetailScreenTest::showsCustomerCreatorLinesAndSummary()
{
    BillDetailScreenFixture f;
    QCOMPARE(f.title(), QStringLiteral("INV-00042"));
    QCOMPARE(f.text(QStringLiteral("billCustomer")), QStringLiteral("Salt & Spice Traders"));
    QCOMPARE(f.text(QStringLiteral("billDateTime")), QStringLiteral("05/03/2025 at 02:05 PM"));
    QCOMPARE(f.text(QStringLiteral("billCreator")), QStringLiteral("Billed by Ramesh Sharma"));
    QCOMPARE(f.texts(QStringLiteral("itemName")),
             (QStringList{QStringLiteral("Atta @ IGST 18%"), QStringLiteral("Loose rice"), QStringLiteral("Toor dal")}));
    // A discounted line says so, so that its row adds up to its amount.
    QCOMPARE(f.texts(QStringLiteral("itemQuantity")),
             (QStringList{QStringLiteral("2.0 × ₹100.00"), QStringLiteral("1.5 × ₹100.00"),
                          QStringLiteral("3.0 × ₹90.00 − 10%")}));
    // These are the amounts after the line discount, so the third row reads 243 and not 270.
    QCOMPARE(f.texts(QStringLiteral("itemTotal")),
             (QStringList{QStringLiteral("₹200.00"), QStringLiteral("₹150.00"), QStringLiteral("₹243.00")}));

    QCOMPARE(f.summary(QStringLiteral("Subtotal")), QStringLiteral("₹400.00"));
    // Amounts taken off are written with a minus sign, so that the column can be added as it
    // stands: 400 - 50 = 350.
    QCOMPARE(f.summary(QStringLiteral("Bill discount")), QStringLiteral("₹-50.00"));
    QCOMPARE(f.summary(QStringLiteral("Taxable amount")), QStringLiteral("₹350.00"));
    QCOMPARE(f.summary(QStringLiteral("CGST")), QStringLiteral("₹45.00"));
    QCOMPARE(f.summary(QStringLiteral("SGST/UTGST")), QStringLiteral("₹45.00"));
    QCOMPARE(f.summary(QStringLiteral("Total tax")), QStringLiteral("₹90.00"));
    // An empty text here stands for a row that is left out. IGST is absent although the first line
    // carries 36 of it, because the summary goes by the bill's own tax amounts and not by its
    // lines.
    QCOMPARE(f.summary(QStringLiteral("IGST")), QString());
    QCOMPARE(f.summary(QStringLiteral("Cess")), QString());
    QCOMPARE(f.summary(QStringLiteral("Grand total")), QStringLiteral("₹440.00"));
    QCOMPARE(f.summary(QStringLiteral("Paid")), QStringLiteral("₹440.00"));
    // The bill is paid in full, so nothing is due and the row is dropped.
    QCOMPARE(f.summary(QStringLiteral("Due")), QString());
    QVERIFY(f.shown(QStringLiteral("editBillAction")));
    QVERIFY(f.shown(QStringLiteral("deleteBillAction")));
    QVERIFY(f.shown(QStringLiteral("editDateTimeButton")));
}

// Uses a plain unpaid bill without the customer, creator, discount and tax of the usual one. Paid
// is the exception to leaving out zeros: it stays at ₹0.00 so that a due of ₹100.00 is explained.
void BillDetailScreenTest::summaryLeavesOutWhatIsZero()
{
    BillDetailScreenFixture f;
    Json unpaid = billJson("b1", "INV-00043");
    unpaid["paidAmount"] = 0;
    unpaid["dueAmount"] = 100;
    unpaid["paymentStatus"] = "DUE";
    f.bill = unpaid;
    // Editing comes back to a reload.
    f.child<QToolButton>(QStringLiteral("editBillAction"))->click();
    QTRY_VERIFY(f.session.navigator()->topContent()->findChild<BillingScreen *>());
    f.session.navigator()->pop();
    // The first load was titled INV-00042, so the new number shows that the reload has arrived and
    // the checks below read the new record.
    QTRY_COMPARE(f.title(), QStringLiteral("INV-00043"));
    QCOMPARE(f.text(QStringLiteral("billCustomer")), QStringLiteral("Walk-in customer"));
    QVERIFY(!f.child(QStringLiteral("billCreator")));
    QCOMPARE(f.summary(QStringLiteral("Paid")), QStringLiteral("₹0.00"));
    QCOMPARE(f.summary(QStringLiteral("Due")), QStringLiteral("₹100.00"));
    QCOMPARE(f.summary(QStringLiteral("Bill discount")), QString());
    QCOMPARE(f.summary(QStringLiteral("Total tax")), QString());
}

// The round-off is the grand total less what the rows above it add up to. With GST they make 350 +
// 90 = 440, so a total of 439 gives -1.00 and 440.16 gives 0.16. Under reverse charge only the
// taxable 350 counts, so 351 gives 1.00. A difference of zero has no row.
void BillDetailScreenTest::roundOffMakesTheColumnAddUp_data()
{
    QTest::addColumn<double>("grandTotal");
    QTest::addColumn<QString>("taxMode");
    QTest::addColumn<QString>("roundOff");
    QTest::newRow("adds up") << 440.0 << "WITH_GST" << QString();
    QTest::newRow("rounded down") << 439.0 << "WITH_GST" << QStringLiteral("₹-1.00");
    QTest::newRow("rounded up by paise") << 440.16 << "WITH_GST" << QStringLiteral("₹0.16");
    // Reverse-charge taxes are the buyer's to pay the government, outside the total.
    QTest::newRow("reverse charge") << 350.0 << "REVERSE_GST" << QString();
    QTest::newRow("reverse charge rounded") << 351.0 << "REVERSE_GST" << QStringLiteral("₹1.00");
}

void BillDetailScreenTest::roundOffMakesTheColumnAddUp()
{
    QFETCH(double, grandTotal);
    QFETCH(QString, taxMode);
    QFETCH(QString, roundOff);
    BillDetailScreenFixture f;
    Json rounded = taxedBill();
    rounded["grandTotal"] = grandTotal;
    // Paid follows the total, so that no due comes into the summary when the total changes.
    rounded["paidAmount"] = grandTotal;
    rounded["taxMode"] = taxMode.toStdString();
    f.bill = rounded;
    f.child<QToolButton>(QStringLiteral("editBillAction"))->click();
    QTRY_VERIFY(f.session.navigator()->topContent()->findChild<BillingScreen *>());
    f.session.navigator()->pop();
    QTRY_COMPARE(f.summary(QStringLiteral("Grand total")), formatMoney(grandTotal));
    QCOMPARE(f.summary(QStringLiteral("Round off")), roundOff);
}

// The rows under the total, in order: every note with how it settled between the total and Paid,
// then what the notes gave back, so that the column adds up to the due as on the invoice.
void BillDetailScreenTest::creditNotesStandBetweenTotalAndDue_data()
{
    // A note's row shows its full value, and a refund or store credit follows Paid as a negative
    // amount. Taking each row after the total away from it leaves the due: for the part refunded
    // note, 440 - 118 - 100 + 100 = 322.
    QTest::addColumn<QByteArray>("notes"); // the "creditNotes" sent
    QTest::addColumn<double>("paid");
    QTest::addColumn<QStringList>("rows"); // label and amount of each row from the grand total on
    QTest::newRow("none") << QByteArray("[]") << 300.0
                          << QStringList{"Grand total", "₹440.00", "Paid", "₹300.00", "Due", "₹140.00"};
    // Nothing received: the page says what lowered the due, not only a paid of zero.
    QTest::newRow("one note, nothing paid")
        << "[" + creditNoteJson("CN-0005", "2025-03-06T05:00:00.000Z", 75.37, 0) + "]" << 0.0
        << QStringList{"Grand total", "₹440.00", "Credit note CN-0005, 06/03/2025: off the due", "₹75.37", "Paid",
                       "₹0.00", "Due", "₹364.63"};
    // A note refunded on a paid bill stands on it too: the refund takes back from what was paid.
    QTest::newRow("refunded on a paid bill")
        << "[" + creditNoteJson("CN-0013", "2025-03-06T05:00:00.000Z", 0, 308) + "]" << 440.0
        << QStringList{"Grand total", "₹440.00", "Credit note CN-0013, 06/03/2025: refunded", "₹308.00", "Paid",
                       "₹440.00", "Refunded", "₹-308.00"};
    // The note is worth 118, of which 18 lowers the due and 100 is handed back, so its label has
    // to name both parts.
    QTest::newRow("part refunded, the rest off the due")
        << "[" + creditNoteJson("CN-0014", "2025-03-06T05:00:00.000Z", 18, 100) + "]" << 100.0
        << QStringList{"Grand total", "₹440.00",
                       "Credit note CN-0014, 06/03/2025: ₹18.00 off the due, ₹100.00 refunded", "₹118.00", "Paid",
                       "₹100.00", "Refunded", "₹-100.00", "Due", "₹322.00"};
    // Store credit leaves the due alone, just as a refund does: 440 - 118 - 440 + 118 is zero, so
    // no Due row follows.
    QTest::newRow("kept as store credit")
        << "[" + creditNoteJson("CN-0015", "2025-03-06T05:00:00.000Z", 0, 0, 118) + "]" << 440.0
        << QStringList{"Grand total", "₹440.00", "Credit note CN-0015, 06/03/2025: kept as store credit", "₹118.00",
                       "Paid", "₹440.00", "Kept as store credit", "₹-118.00"};
    // Oldest first, each with the day it came off in India (after midnight there).
    QTest::newRow("two notes and a payment")
        << "[" + creditNoteJson("SR-7", "2025-03-05T19:00:00.000Z", 40, 0) + "," +
               creditNoteJson("CN-0011", "2025-03-09T05:00:00.000Z", 100, 0) + "]"
        << 200.0
        << QStringList{"Grand total", "₹440.00", "Credit note SR-7, 06/03/2025: off the due", "₹40.00",
                       "Credit note CN-0011, 09/03/2025: off the due", "₹100.00", "Paid", "₹200.00", "Due",
                       "₹100.00"};
}

// The note array, the amount paid and the expected rows come from the data, and the due is worked
// out here so that each record sent is consistent.
void BillDetailScreenTest::creditNotesStandBetweenTotalAndDue()
{
    QFETCH(QByteArray, notes);
    QFETCH(double, paid);
    QFETCH(QStringList, rows);
    BillDetailScreenFixture f;
    Json credited = taxedBill();
    credited["creditNotes"] = Json::parse(notes.toStdString());
    credited["paidAmount"] = paid;
    // Only the part taken off the due lowers it. For two notes of 40 and 100 and a payment of 200,
    // that is 440 - 200 - 40 - 100 = 100. Refunds and store credit are not subtracted.
    double due = 440 - paid;
    for (const Json &note : credited["creditNotes"])
        due -= note["dueReduction"].get<double>();
    credited["dueAmount"] = due;
    credited["paymentStatus"] = due > 0 ? "PARTIAL" : "PAID";
    f.bill = credited;
    f.child<QToolButton>(QStringLiteral("editBillAction"))->click();
    QTRY_VERIFY(f.session.navigator()->topContent()->findChild<BillingScreen *>());
    f.session.navigator()->pop();
    // The reloaded bill's rows, once the view of the first load is gone.
    QTRY_COMPARE(f.summaryFrom(QStringLiteral("Grand total")), rows);
    QTRY_COMPARE(f.screen->findChildren<QWidget *>(QStringLiteral("billView")).size(), qsizetype(1));
}

// A bill with returns cannot be changed (the back-end refuses it): where Edit, Edit date/time and
// Delete are offered they are disabled, and the reason stands on the page and is each button's
// description, so it is heard where the action is, not after a refused save.
void BillDetailScreenTest::editOnABillWithReturnsSaysWhy_data()
{
    QTest::addColumn<bool>("hasReturns");
    QTest::newRow("with returns") << true;
    QTest::newRow("without returns") << false;
}

// Runs the same steps with and without returns, so it also shows that the lock does not appear on
// an ordinary bill.
void BillDetailScreenTest::editOnABillWithReturnsSaysWhy()
{
    QFETCH(bool, hasReturns);
    const QString billWithReturns = QStringLiteral("This bill has returns and can no longer be edited or deleted.");
    BillDetailScreenFixture f;
    Json returned = taxedBill();
    returned["hasReturns"] = hasReturns;
    f.bill = returned;
    // Loaded again as after an edit, so the same page takes the new record.
    f.child<QPushButton>(QStringLiteral("editDateTimeButton"))->click();
    QTRY_VERIFY(f.session.navigator()->topContent()->findChild<BillingScreen *>());
    f.session.navigator()->pop();
    // The second request has to be seen first. The page is not loading before the reload begins
    // either, so waiting for that alone could pass with the old record still in place. Without
    // returns nothing visible changes that could be waited for instead.
    QTRY_COMPARE(f.session.targets(QStringLiteral("GET"), QStringLiteral("/bills/b1")).size(), 2);
    QTRY_VERIFY(!f.screen->isLoading());
    QCOMPARE(f.screen->bill()->hasReturns, hasReturns);
    // The view of the first load is gone.
    QTRY_COMPARE(f.screen->findChildren<QWidget *>(QStringLiteral("billView")).size(), qsizetype(1));
    QCOMPARE(f.shown(QStringLiteral("billLockedReason")), hasReturns);
    // The buttons it closes are no Tab stops: the reason is one, so the keyboard reaches it.
    if (hasReturns)
        QCOMPARE(f.screen->findChild<QLabel *>(QStringLiteral("billLockedReason"))->focusPolicy(), Qt::TabFocus);
    QCOMPARE(f.text(QStringLiteral("billLockedReason")), hasReturns ? billWithReturns : QString());
    // The probe answers with a text that is empty when all three buttons are as expected, so a
    // failed comparison prints what it found.
    QCOMPARE(f.lockedActionsFault({"editBillAction", "deleteBillAction", "editDateTimeButton"}, hasReturns,
                                  billWithReturns),
             QString());
}

// Rights to view leave the invoice button but none of the changes. The bill is checked first, so
// that the missing actions cannot be put down to a load that failed.
void BillDetailScreenTest::viewerSeesNoChanges()
{
    BillDetailScreenFixture f(billingViewRights);
    QVERIFY(f.screen->bill());
    QVERIFY(!f.shown(QStringLiteral("editBillAction")));
    QVERIFY(!f.shown(QStringLiteral("deleteBillAction")));
    QVERIFY(!f.child(QStringLiteral("editDateTimeButton")));
    QVERIFY(f.shown(QStringLiteral("viewInvoiceButton")));
}

// With no bill ever loaded there is nothing to fall back on: the page shows a general message in
// place of the content, keeps the neutral title and offers no action that would need a record.
void BillDetailScreenTest::failedFirstLoadShowsOnlyTheError()
{
    BillDetailScreenFixture f(billingManageRights, false);
    QCOMPARE(f.screen->errorText(), QStringLiteral("Something went wrong. Please try again."));
    QVERIFY(f.shown(QStringLiteral("billError")));
    QCOMPARE(f.title(), QStringLiteral("Bill"));
    QVERIFY(!f.shown(QStringLiteral("editBillAction")));
    QVERIFY(!f.shown(QStringLiteral("deleteBillAction")));
}

// Two spaces count as no reason: the dialog stays on top with its message and no request goes out.
// The second try replaces them with a padded reason, which is sent without its outer spaces in the
// query, where the inner space is written as a plus sign.
void BillDetailScreenTest::deleteNeedsAReasonAndSendsItTrimmed()
{
    BillDetailScreenFixture f;
    f.server.on("DELETE", "/bills/b1", [](const httplib::Request &, httplib::Response &res) { res.status = 204; });
    QWidget *dialog = f.openDeleteDialog(QStringLiteral("  "));
    dialog->findChild<QPushButton *>(QStringLiteral("deleteButton"))->click();
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("deleteReasonMessage"))->text(),
             QStringLiteral("Enter a reason for this deletion."));
    QCOMPARE(f.session.navigator()->topContent(), dialog);
    QVERIFY(f.session.targets(QStringLiteral("DELETE"), QStringLiteral("/bills/b1")).isEmpty());

    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("deleteReasonField"));
    field->setText(QStringLiteral(" Wrong price "));
    dialog->findChild<QPushButton *>(QStringLiteral("deleteButton"))->click();
    // Back to the count before the page was pushed: both the dialog and the page of the deleted
    // bill have closed.
    QTRY_COMPARE(f.session.navigator()->routeCount(), f.baseRoutes);
    QCOMPARE(f.session.targets(QStringLiteral("DELETE"), QStringLiteral("/bills/b1")),
             QList<QByteArray>{"/bills/b1?reason=Wrong+price"});
}

// When the server refuses, its own message is shown and the bill stays as it was, with its actions
// usable again for another try.
void BillDetailScreenTest::refusedDeleteKeepsThePage()
{
    BillDetailScreenFixture f;
    f.server.onJson("DELETE", "/bills/b1", 422, R"({"message":"This bill has a sale return."})");
    QWidget *dialog = f.openDeleteDialog(QStringLiteral("Duplicate"));
    dialog->findChild<QPushButton *>(QStringLiteral("deleteButton"))->click();
    QTRY_COMPARE(f.session.navigator()->snackBar()->text(), QStringLiteral("This bill has a sale return."));
    // The home widget and the bill page remain, so the dialog has closed even though the deletion
    // failed.
    QCOMPARE(f.session.navigator()->routeCount(), f.baseRoutes + 1);
    QVERIFY(f.screen->bill());
    QVERIFY(f.child<QToolButton>(QStringLiteral("deleteBillAction"))->isEnabled());
    QVERIFY(f.child<QPushButton>(QStringLiteral("editDateTimeButton"))->isEnabled());
}

// The gate holds the server's reply back, which keeps the deletion running long enough to look at
// the buttons. Without it the page could close before they are checked.
void BillDetailScreenTest::changesAreDisabledWhileTheDeletionRuns()
{
    BillDetailScreenFixture f;
    f.server.on("DELETE", "/bills/b1", [&f](const httplib::Request &, httplib::Response &res) {
        f.gate.wait();
        res.status = 204;
    });
    QWidget *dialog = f.openDeleteDialog(QStringLiteral("Duplicate"));
    dialog->findChild<QPushButton *>(QStringLiteral("deleteButton"))->click();
    // One waiting request means that the deletion has reached the server and is held there, so the
    // state checked next is that of a running deletion.
    QTRY_COMPARE(f.gate.waiting(), 1);
    QVERIFY(f.screen->isDeleting());
    QVERIFY(!f.child<QToolButton>(QStringLiteral("editBillAction"))->isEnabled());
    QVERIFY(!f.child<QToolButton>(QStringLiteral("deleteBillAction"))->isEnabled());
    QVERIFY(!f.child<QPushButton>(QStringLiteral("editDateTimeButton"))->isEnabled());
    f.gate.open();
    QTRY_COMPARE(f.session.navigator()->routeCount(), f.baseRoutes);
}

// A failure after a bill has been shown is treated differently from a failed first load: the
// message goes to the snack bar and the old record stays readable, without the error view.
void BillDetailScreenTest::editReloadsAndAFailedReloadKeepsTheBill()
{
    BillDetailScreenFixture f;
    f.child<QPushButton>(QStringLiteral("editDateTimeButton"))->click();
    QTRY_VERIFY(f.session.navigator()->topContent()->findChild<BillingScreen *>());
    auto *billing = f.session.navigator()->topContent()->findChild<BillingScreen *>();
    // The billing screen must be editing this bill and not starting a new one.
    QCOMPARE(billing->options().editingBill->id, QStringLiteral("b1"));

    // Set only after the first load has succeeded, so that just the reload triggered by the pop
    // below fails.
    f.server.onJson("GET", "/bills/b1", 500, R"({"message":"Try again in a moment."})");
    f.session.navigator()->pop();
    QTRY_COMPARE(f.session.navigator()->snackBar()->text(), QStringLiteral("Try again in a moment."));
    QVERIFY(f.screen->bill());
    QCOMPARE(f.text(QStringLiteral("billCustomer")), QStringLiteral("Salt & Spice Traders"));
    QVERIFY(!f.shown(QStringLiteral("billError")));
    // Exactly two requests: the first load and the failed reload, which is not repeated by itself.
    QCOMPARE(f.session.targets(QStringLiteral("GET"), QStringLiteral("/bills/b1")).size(), 2);
}

// Run with rights to view only, since reading the invoice must not need the right to change the
// bill.
void BillDetailScreenTest::viewOpensTheInvoice()
{
    BillDetailScreenFixture f(billingViewRights);
    f.server.onJson("GET", "/bills/b1/invoice", 200, QByteArray::fromStdString(invoiceJson(std::nullopt).dump()));
    f.child<QPushButton>(QStringLiteral("viewInvoiceButton"))->click();
    // The preview is itself the top content, so it is cast directly, unlike the billing screen,
    // which is looked up among the children of its route.
    QTRY_VERIFY(qobject_cast<InvoicePreviewScreen *>(f.session.navigator()->topContent()));
    QTRY_VERIFY(!f.session.targets(QStringLiteral("GET"), QStringLiteral("/bills/b1/invoice")).isEmpty());
    // The pages are a picture: a screen reader hears the number, the total and the customer.
    QWidget *preview = f.session.navigator()->topContent();
    QTRY_VERIFY(preview->findChild<QPdfView *>(QStringLiteral("pages")));
    // Asks Qt for the interface a screen reader would use, so the test covers what is announced
    // and not merely what was set on the widget.
    QAccessibleInterface *pages = QAccessible::queryAccessibleInterface(preview->findChild<QPdfView *>("pages"));
    QCOMPARE(pages->text(QAccessible::Name), QStringLiteral("TAX INVOICE INV-7"));
    QCOMPARE(pages->text(QAccessible::Description), QStringLiteral("Total ₹1180.00, customer Metro Traders"));
}

TESSALY_TEST(BillDetailScreenTest)
