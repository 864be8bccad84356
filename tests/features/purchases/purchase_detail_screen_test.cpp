/*
 * Drives the purchase detail page through its widgets against a local HTTP server: loading,
 * rights, totals with debit notes, tax labels, editing, deleting, PDF actions and returns. The
 * server's handler builds its reply from the fixture's purchase at each request, so a test that
 * needs another purchase or status constructs the fixture with waitLoaded false, changes the
 * members and then calls open(). A gate can hold a reply back while the test looks at the page in
 * between. The recorded requests then show what was fetched and in which order.
 */
#include "purchase_detail_screen_test.h"

#include "features/billing/bills_session.h"

#include "support/due_note_json.h"
#include "support/test_main.h"
#include "ui/layout/titled_page.h"
#include "features/challans/return_dialog_driver.h"
#include "features/purchase_returns/purchase_return_dialog.h"
#include "features/purchases/purchase_detail_screen.h"
#include "features/purchases/purchase_entry_screen.h"
#include "features/purchases/purchases_pages.h"
#include "platform/ui/snack_bar.h"
#include "support/page_probe.h"
#include "support/server_gate.h"

#include <httplib.h>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

const QByteArray purchaseManage = R"({"purchases":"MANAGE"})";
const QByteArray purchaseView = R"({"purchases":"VIEW"})";

// The tax amounts are worked out from the line: 2 × 100 at 9 % gives 18 of CGST and 18 of SGST.
// lineTotal leaves the tax out, so it is 200 for a line that the page is expected to show as 236.
Json detailLine(const char *id, const char *name, double quantity, double rate, double cgst, double sgst, double igst)
{
    const double amount = quantity * rate;
    return Json{{"id", id},
                {"productId", "prd_1"},
                {"productName", name},
                {"quantity", quantity},
                {"purchaseRateAtPurchase", rate},
                {"cgstPercent", cgst},
                {"sgstPercent", sgst},
                {"igstPercent", igst},
                {"cgstAmount", amount * cgst / 100},
                {"sgstAmount", amount * sgst / 100},
                {"igstAmount", amount * igst / 100},
                {"lineTotal", amount}};
}

// PB-104 from Lakeside Traders, dated 5 March in India: 2 × 100 at 9 % + 9 % and an untaxed 1.5 kg
// of rice; nothing paid yet.
Json purchaseReply()
{
    // The totals have to agree with the two lines: 200 + 90 = 290 before tax, and 290 + 18 + 18 =
    // 326. The date is 20:00 UTC on 4 March, which is 01:30 on 5 March in India, so a page that
    // showed the UTC day would fail the date checks.
    return Json{{"id", "p1"},
                {"supplierName", "Lakeside Traders"},
                {"supplierPhone", "98220 11111"},
                {"supplierGstin", ""},
                {"referenceNumber", "PB-104"},
                {"purchaseDate", "2025-03-04T20:00:00.000Z"},
                {"subtotal", 290},
                {"cgstAmount", 18},
                {"sgstAmount", 18},
                {"igstAmount", 0},
                {"grandTotal", 326},
                {"paidAmount", 0},
                {"dueAmount", 326},
                {"notes", "Call before delivery"},
                {"items", Json::array({detailLine("i1", "Atta", 2, 100, 9, 9, 0), detailLine("i2", "Loose rice", 1.5, 60, 0, 0, 0)})}};
}

// A debit note as a purchase's reply lists it.
QByteArray debitNoteJson(const char *number, const char *appliedAt, double dueReduction, double refunded,
                         double credit = 0)
{
    // The last three numbers split the note's amount by how it was settled. With 26 off the due,
    // nothing refunded and 92 as credit, the note is worth 118.
    return QByteArray::fromStdString(
        dueNoteJson("debitNoteNumber", number, appliedAt, dueReduction, refunded, credit).dump());
}

// The back-end's record of a return of one Atta from p1, refunded or as the debit note given.
QByteArray returnReply(const char *method, double total, const char *debitNote)
{
    // Without a debit note number the field is the JSON literal null, which is what a refund to an
    // account carries.
    const QByteArray note = debitNote ? R"({"id":"dn1","debitNoteNumber":")" + QByteArray(debitNote) +
                                            R"(","amount":)" + QByteArray::number(total) +
                                            R"(,"createdAt":"2025-03-05T08:35:00.000Z"})"
                                      : QByteArray("null");
    // The return has a single item, so its refundAmount equals the total of the whole return.
    return R"({"id":"pr1","purchaseId":"p1","referenceNumber":"PB-104","supplierName":"Lakeside Traders",)"
           R"("reason":"Damaged","refundMethod":")" + QByteArray(method) + R"(","accountId":null,"totalRefundAmount":)" +
           QByteArray::number(total) + R"(,"createdAt":"2025-03-05T08:35:00.000Z","items":[{"id":"ri1",)"
           R"("purchaseItemId":"i1","productId":"prd_1","productName":"Atta","quantity":1,"refundAmount":)" +
           QByteArray::number(total) + R"(}],"debitNote":)" + note + "}";
}

// The page of purchase p1 pushed from a list stand-in, for a member with the given rights.
struct PurchaseDetailScreenFixture : PageProbe {
    // What the server's handlers read, kept alive until the server has stopped.
    Json purchase = purchaseReply();
    // With any status other than 200 the handler sends an error message in place of the purchase.
    int purchaseStatus = 200;
    // When true, the handler waits at the gate before it answers, and open() does not wait for the
    // load to end.
    bool holdPurchase = false;
    TestServer server;
    ServerGate gate;
    BillsSession session{server};
    QWidget *home = new QWidget;
    // Null until open() has found the page.
    PurchaseDetailScreen *screen = nullptr;
    int baseRoutes = 0;

    explicit PurchaseDetailScreenFixture(const QByteArray &rights = purchaseManage, bool waitLoaded = true)
    {
        session.signIn(rights);
        // Status and body are read when the request arrives, not when the handler is registered,
        // so changes made before open() reach the page.
        server.on("GET", "/purchases/p1", [this](const httplib::Request &, httplib::Response &res) {
            if (holdPurchase)
                gate.wait();
            res.status = purchaseStatus;
            res.set_content(purchaseStatus == 200 ? purchase.dump() : R"({"message":"Purchase not found."})",
                            "application/json");
        });
        server.onJson("GET", "/accounts", 200,
                      R"([{"id":"acc_cash","name":"Cash","type":"CASH","balance":0},)"
                      R"({"id":"acc_hdfc","name":"HDFC","type":"BANK","balance":0}])");
        session.show(home);
        baseRoutes = session.navigator()->routeCount();
        if (waitLoaded)
            open();
    }

    void open()
    {
        (void)openPurchaseDetailScreen(home, session.store(), QStringLiteral("p1"));
        QTRY_VERIFY(session.navigator()->topContent()->findChild<PurchaseDetailScreen *>());
        screen = session.navigator()->topContent()->findChild<PurchaseDetailScreen *>();
        // The inherited page pointer is set along with screen, before a test looks up widgets by
        // name.
        page = screen;
        // A held purchase stays loading until the test opens the gate, so waiting here would just
        // run into the timeout.
        if (!holdPurchase)
            QTRY_VERIFY(!screen->isLoading());
    }

    QString title() const { return screen->findChild<TitledPage *>()->title(); }
    QString snack() const { return session.navigator()->snackBar()->text(); }
    int fetches() const { return int(session.targets("GET", "/purchases/p1").size()); }

    // Opens the return dialog once the earlier returns are in.
    ReturnDialogDriver openReturnDialog()
    {
        server.onJson("GET", "/purchase-returns", 200, "[]");
        child<QToolButton>(QStringLiteral("returnItemsAction"))->click();
        ReturnDialogDriver driver;
        // The dialog counts as open once its submit button is enabled; being the top page is not
        // enough. The cast gives null while another page is on top, and the button is looked up
        // only after that check.
        const auto open = [this, &driver] {
            driver.dialog = qobject_cast<PurchaseReturnDialog *>(session.navigator()->topContent());
            return driver.dialog && driver.submitButton()->isEnabled();
        };
        // A null dialog tells the caller that it did not become ready in time, so callers verify
        // it before they use the driver.
        if (!QTest::qWaitFor(open))
            driver.dialog = nullptr;
        return driver;
    }

    // The method and path of every request after the first load, in order.
    QStringList requestsAfterLoad() const
    {
        // Account requests are left out because they run side by side with the purchase's, which
        // leaves their place in the order open. The first request that remains is the page's own
        // load, and mid(1) drops it.
        QStringList out;
        for (const RecordedRequest &r : server.requests()) {
            if (r.path != QLatin1String("/accounts"))
                out << r.method + QLatin1Char(' ') + r.path;
        }
        return out.mid(1);
    }

    // Opens the delete dialog and types reason into it.
    QWidget *openDeleteDialog(const QString &reason)
    {
        child<QToolButton>(QStringLiteral("deletePurchaseAction"))->click();
        const auto open = [this] {
            return session.navigator()->topContent()->objectName() == "deletePurchaseDialog";
        };
        // Null when the dialog did not open in time.
        if (!QTest::qWaitFor(open))
            return nullptr;
        QWidget *dialog = session.navigator()->topContent();
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("deleteReasonField")), reason);
        return dialog;
    }
};

} // namespace

// Neither request waits for the other: the accounts are asked for while the purchase is held.
void PurchaseDetailScreenTest::loadsThePurchaseAndTheAccountsSideBySide()
{
    // Built without opening the page, so that holdPurchase is set before the first request goes
    // out.
    PurchaseDetailScreenFixture f(purchaseManage, false);
    f.holdPurchase = true;
    f.open();
    // One waiting handler means that the purchase request has reached the server and is still
    // unanswered.
    QTRY_COMPARE(f.gate.waiting(), 1);
    QTRY_COMPARE(f.screen->accounts().size(), 2);
    QVERIFY(f.screen->isLoading());
    // Until the purchase is known the title is a general word, and Edit stays hidden even from a
    // member who may manage purchases.
    QCOMPARE(f.title(), QStringLiteral("Purchase"));
    QVERIFY(!f.shown(QStringLiteral("editPurchaseAction")));
    f.gate.open();
    QTRY_VERIFY(f.screen->purchase().has_value());
    QCOMPARE(f.title(), QStringLiteral("Lakeside Traders"));
    // A single request: the arrival of the purchase does not make the page ask for the accounts
    // again.
    QCOMPARE(f.session.targets("GET", "/accounts"), QList<QByteArray>{"/accounts"});
}

void PurchaseDetailScreenTest::rightsDecideTheActions_data()
{
    QTest::addColumn<QByteArray>("rights");
    QTest::addColumn<bool>("manages");
    QTest::newRow("manage") << purchaseManage << true;
    QTest::newRow("view only") << purchaseView << false;
}

void PurchaseDetailScreenTest::rightsDecideTheActions()
{
    QFETCH(QByteArray, rights);
    QFETCH(bool, manages);
    PurchaseDetailScreenFixture f(rights);
    QVERIFY(f.screen->purchase());
    // The three actions that change something follow the right to manage, while the PDF buttons
    // below are there for a viewer as well.
    QCOMPARE(f.shown(QStringLiteral("returnItemsAction")), manages);
    QCOMPARE(f.shown(QStringLiteral("editPurchaseAction")), manages);
    QCOMPARE(f.shown(QStringLiteral("deletePurchaseAction")), manages);
    for (const char *button : {"downloadPurchaseButton", "printPurchaseButton", "sharePurchaseButton"})
        QVERIFY2(f.shown(QLatin1String(button)), button);
}

// The rows under the total, in order: every note with how it settled between the total and Paid,
// then what the notes gave back, so that the column adds up to the due as on the PDF; and the
// purchase's status read by the rule a bill's is.
void PurchaseDetailScreenTest::debitNotesStandBetweenTotalAndDue_data()
{
    QTest::addColumn<QByteArray>("notes"); // the "debitNotes" sent
    QTest::addColumn<double>("paid");
    QTest::addColumn<QStringList>("rows"); // label and amount of each row from the grand total on
    QTest::addColumn<QString>("status");
    QTest::newRow("none") << QByteArray("[]") << 26.0
                          << QStringList{"Grand total", "₹326.00", "Paid", "₹26.00", "Due", "₹300.00"}
                          << "Partially paid";
    // Nothing paid: the page says what lowered the due, not only a paid of zero.
    QTest::newRow("one note, nothing paid")
        << "[" + debitNoteJson("DN-3", "2025-03-06T05:00:00.000Z", 118, 0) + "]" << 0.0
        << QStringList{"Grand total", "₹326.00", "Debit note DN-3, 06/03/2025: off the due", "₹118.00", "Paid",
                       "₹0.00", "Due", "₹208.00"}
        << "Partly credited";
    // PR-2 is worth 18 + 8 = 26. The column adds up as 326 − 26 − 100 − 8 + 8 = 200, which is why
    // the refunded amount is shown as negative: it goes back onto the due. 19:00 UTC on 5 March is
    // 00:30 on 6 March in India, hence the first note's date.
    QTest::newRow("a refund's and a note's")
        << "[" + debitNoteJson("PR-2", "2025-03-05T19:00:00.000Z", 18, 8) + "," +
               debitNoteJson("DN-4", "2025-03-09T05:00:00.000Z", 100, 0) + "]"
        << 8.0
        << QStringList{"Grand total", "₹326.00",
                       "Debit note PR-2, 06/03/2025: ₹18.00 off the due, ₹8.00 refunded", "₹26.00",
                       "Debit note DN-4, 09/03/2025: off the due", "₹100.00", "Paid", "₹8.00", "Refunded", "₹-8.00",
                       "Due", "₹200.00"}
        << "Partially paid";
    // Refunded in full on a paid purchase: the note stands on it, and the refund takes back
    // from what was paid.
    QTest::newRow("refunded on a paid purchase")
        << "[" + debitNoteJson("DN-6", "2025-03-06T05:00:00.000Z", 0, 165) + "]" << 326.0
        << QStringList{"Grand total", "₹326.00", "Debit note DN-6, 06/03/2025: refunded", "₹165.00", "Paid",
                       "₹326.00", "Refunded", "₹-165.00"}
        << "Paid";
    // 300 of 326 was paid, so 26 of the note's 118 clears the due and the other 92 becomes credit.
    // The column ends at 326 − 118 − 300 + 92 = 0, so no Due row follows.
    QTest::newRow("beyond the due, the rest the supplier's credit")
        << "[" + debitNoteJson("DN-8", "2025-03-06T05:00:00.000Z", 26, 0, 92) + "]" << 300.0
        << QStringList{"Grand total", "₹326.00",
                       "Debit note DN-8, 06/03/2025: ₹26.00 off the due, ₹92.00 left as credit with the supplier",
                       "₹118.00", "Paid", "₹300.00", "Left as credit with the supplier", "₹-92.00"}
        << "Paid";
}

void PurchaseDetailScreenTest::debitNotesStandBetweenTotalAndDue()
{
    QFETCH(QByteArray, notes);
    QFETCH(double, paid);
    QFETCH(QStringList, rows);
    QFETCH(QString, status);
    PurchaseDetailScreenFixture f(purchaseManage, false);
    f.purchase["debitNotes"] = Json::parse(notes.toStdString());
    f.purchase["paidAmount"] = paid;
    // Payments and the notes' dueReduction lower the due; refunds and credit leave it alone. For
    // DN-3 with nothing paid that is 326 − 0 − 118 = 208.
    double due = 326 - paid;
    for (const Json &note : f.purchase["debitNotes"])
        due -= note["dueReduction"].get<double>();
    f.purchase["dueAmount"] = due;
    // The reply says just PAID or PARTIAL. The page has to tell "Partly credited" from "Partially
    // paid" itself: the former is expected where a note lowered the due and nothing was paid.
    f.purchase["paymentStatus"] = due <= 0 ? "PAID" : "PARTIAL";
    f.open();
    // Comparing the whole run of rows also catches one that is extra, missing or out of place.
    QCOMPARE(f.summaryFrom(QStringLiteral("Grand total")), rows);
    QCOMPARE(f.text(QStringLiteral("referenceLine")), QStringLiteral("Ref PB-104 · 5/3/2025 · ") + status);
}

// A purchase with returns cannot be edited or deleted (the back-end refuses it): Edit and Delete
// are disabled where they are offered, the reason stands on the page and is their description;
// items may still be returned.
void PurchaseDetailScreenTest::aPurchaseWithReturnsSaysWhyItCannotChange_data()
{
    QTest::addColumn<bool>("hasReturns");
    QTest::newRow("with returns") << true;
    QTest::newRow("without returns") << false;
}

void PurchaseDetailScreenTest::aPurchaseWithReturnsSaysWhyItCannotChange()
{
    QFETCH(bool, hasReturns);
    const QString purchaseWithReturns =
        QStringLiteral("This purchase has returns and can no longer be edited or deleted.");
    PurchaseDetailScreenFixture f(purchaseManage, false);
    f.purchase["hasReturns"] = hasReturns;
    f.open();
    QCOMPARE(f.shown(QStringLiteral("purchaseLockedReason")), hasReturns);
    // The buttons it closes are no Tab stops: the reason is one, so the keyboard reaches it.
    if (hasReturns)
        QCOMPARE(f.screen->findChild<QLabel *>(QStringLiteral("purchaseLockedReason"))->focusPolicy(), Qt::TabFocus);
    // Without returns the reason must be empty as well as out of sight.
    QCOMPARE(f.text(QStringLiteral("purchaseLockedReason")), hasReturns ? purchaseWithReturns : QString());
    // An empty result means that both buttons are in the expected state, enabled or locked with
    // the reason.
    QCOMPARE(f.lockedActionsFault({"editPurchaseAction", "deletePurchaseAction"}, hasReturns, purchaseWithReturns),
             QString());
    QVERIFY(f.child(QStringLiteral("returnItemsAction"))->isEnabled());
}

void PurchaseDetailScreenTest::taxLabelShowsEachRateAboveZero_data()
{
    QTest::addColumn<double>("cgst");
    QTest::addColumn<double>("sgst");
    QTest::addColumn<double>("igst");
    QTest::addColumn<QString>("label");
    // The label brings its own leading " @ ", because it follows "quantity × rate" directly. An
    // untaxed item gives an empty string, so its line simply ends after the rate.
    QTest::newRow("9 + 9") << 9.0 << 9.0 << 0.0 << " @ CGST 9% + SGST 9%";
    QTest::newRow("IGST alone") << 0.0 << 0.0 << 18.0 << " @ IGST 18%";
    QTest::newRow("untaxed") << 0.0 << 0.0 << 0.0 << "";
    // Half rates are not rounded up to a rate that does not exist.
    QTest::newRow("2.5 + 2.5") << 2.5 << 2.5 << 0.0 << " @ CGST 2.5% + SGST 2.5%";
    QTest::newRow("a rate's own digits") << 0.125 << 0.0 << 0.0 << " @ CGST 0.125%";
}

void PurchaseDetailScreenTest::taxLabelShowsEachRateAboveZero()
{
    QFETCH(double, cgst);
    QFETCH(double, sgst);
    QFETCH(double, igst);
    QFETCH(QString, label);
    // taxLabel() is static and takes the item alone, so this test needs neither a page nor a
    // server.
    PurchaseItemView item;
    item.cgstPercent = cgst;
    item.sgstPercent = sgst;
    item.igstPercent = igst;
    QCOMPARE(PurchaseDetailScreen::taxLabel(item), label);
}

void PurchaseDetailScreenTest::showsLinesWithTaxAndTheTotals()
{
    PurchaseDetailScreenFixture f;
    QCOMPARE(f.text(QStringLiteral("supplierName")), QStringLiteral("Lakeside Traders"));
    QCOMPARE(f.text(QStringLiteral("supplierPhone")), QStringLiteral("98220 11111"));
    QVERIFY(!f.child(QStringLiteral("supplierGstin"))); // empty, so not shown
    // This reply has no paymentStatus, so nothing follows the date.
    // debitNotesStandBetweenTotalAndDue() covers the line with a status.
    QCOMPARE(f.text(QStringLiteral("referenceLine")), QStringLiteral("Ref PB-104 · 5/3/2025"));
    QCOMPARE(f.texts(QStringLiteral("itemName")), (QStringList{"Atta", "Loose rice"}));
    // A whole quantity keeps one decimal, so 2 reads "2.0", and the untaxed rice has no tax label
    // after its rate.
    QCOMPARE(f.texts(QStringLiteral("itemRate")),
             (QStringList{"2.0 × ₹100.00 @ CGST 9% + SGST 9%", "1.5 × ₹60.00"}));
    // A line's total includes its tax.
    QCOMPARE(f.texts(QStringLiteral("itemTotal")), (QStringList{"₹236.00", "₹90.00"}));
    // The name and "qty × rate" keep a gap between them.
    const QList<QWidget *> rows = f.screen->findChildren<QWidget *>(QStringLiteral("purchaseItem"));
    QCOMPARE(rows.size(), 2);
    for (const QWidget *row : rows) {
        const QWidget *name = row->findChild<QWidget *>(QStringLiteral("itemName"));
        const QWidget *rate = row->findChild<QWidget *>(QStringLiteral("itemRate"));
        // QRect::right() is the last pixel inside the rectangle, so the free space is one less
        // than the difference. A name that ends at 100 and a rate that starts at 113 leave 112 −
        // 100 = 12 pixels, the least allowed. The check is retried because the layout may still be
        // settling.
        QTRY_VERIFY(rate->geometry().left() - name->geometry().right() - 1 >= 12);
    }
    QCOMPARE(f.summary(QStringLiteral("Subtotal")), QStringLiteral("₹290.00"));
    QCOMPARE(f.summary(QStringLiteral("CGST")), QStringLiteral("₹18.00"));
    QCOMPARE(f.summary(QStringLiteral("SGST")), QStringLiteral("₹18.00"));
    // A tax whose total is zero gets no row, and summary() gives an empty string for a row that is
    // not there.
    QCOMPARE(f.summary(QStringLiteral("IGST")), QString());
    QCOMPARE(f.summary(QStringLiteral("Grand total")), QStringLiteral("₹326.00"));
    QCOMPARE(f.summary(QStringLiteral("Paid")), QStringLiteral("₹0.00"));
    QCOMPARE(f.summary(QStringLiteral("Due")), QStringLiteral("₹326.00"));
    QCOMPARE(f.text(QStringLiteral("notes")), QStringLiteral("Call before delivery"));
}

// No reference: the date alone; no CGST total: no CGST line; nothing due: no Due line.
void PurchaseDetailScreenTest::withoutReferenceTheDateStandsAlone()
{
    PurchaseDetailScreenFixture f(purchaseManage, false);
    f.purchase.erase("referenceNumber");
    f.purchase.erase("notes");
    // The line and the totals are changed together so that they still agree: 2 × 100 = 200, 18 %
    // of it is 36, and 236 is paid in full.
    f.purchase["items"] = Json::array({detailLine("i1", "Cola", 2, 100, 0, 0, 18)});
    f.purchase["subtotal"] = 200;
    f.purchase["cgstAmount"] = 0;
    f.purchase["sgstAmount"] = 0;
    f.purchase["igstAmount"] = 36;
    f.purchase["grandTotal"] = 236;
    f.purchase["paidAmount"] = 236;
    f.purchase["dueAmount"] = 0;
    f.open();
    QCOMPARE(f.text(QStringLiteral("referenceLine")), QStringLiteral("5/3/2025"));
    QCOMPARE(f.texts(QStringLiteral("itemRate")), QStringList{"2.0 × ₹100.00 @ IGST 18%"});
    QCOMPARE(f.summary(QStringLiteral("CGST")), QString());
    QCOMPARE(f.summary(QStringLiteral("IGST")), QStringLiteral("₹36.00"));
    QCOMPARE(f.summary(QStringLiteral("Paid")), QStringLiteral("₹236.00"));
    QCOMPARE(f.summary(QStringLiteral("Due")), QString());
    // Without notes the heading has to go too, or it would stand over nothing.
    QVERIFY(!f.child(QStringLiteral("notesTitle")));
}

void PurchaseDetailScreenTest::failedFirstLoadShowsOnlyTheError()
{
    PurchaseDetailScreenFixture f(purchaseManage, false);
    // Has to be set before open(), because it is the first load that should fail.
    f.purchaseStatus = 404;
    f.open();
    QCOMPARE(f.screen->errorText(), QStringLiteral("Purchase not found."));
    QVERIFY(f.shown(QStringLiteral("purchaseError")));
    QCOMPARE(f.text(QStringLiteral("purchaseError")), QStringLiteral("Purchase not found."));
    // No supplier is known, so the title stays the general one it had while loading.
    QCOMPARE(f.title(), QStringLiteral("Purchase"));
    QVERIFY(!f.shown(QStringLiteral("editPurchaseAction")));
    QVERIFY(!f.shown(QStringLiteral("deletePurchaseAction")));
    // Finding no widget is a stricter check than finding a hidden one: the button must not exist
    // without a purchase.
    QVERIFY(!f.child(QStringLiteral("downloadPurchaseButton")));
}

void PurchaseDetailScreenTest::deleteNeedsAReasonAndSendsItTrimmed()
{
    PurchaseDetailScreenFixture f;
    f.server.on("DELETE", "/purchases/p1", [](const httplib::Request &, httplib::Response &res) { res.status = 204; });
    // Two spaces count as no reason. The dialog then stays on top with its message, and no DELETE
    // is sent.
    QWidget *dialog = f.openDeleteDialog(QStringLiteral("  "));
    QVERIFY(dialog);
    dialog->findChild<QPushButton *>(QStringLiteral("deleteButton"))->click();
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("deleteReasonMessage"))->text(),
             QStringLiteral("Enter a reason for this deletion."));
    QCOMPARE(f.session.navigator()->topContent(), dialog);
    QVERIFY(f.session.targets("DELETE", "/purchases/p1").isEmpty());

    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("deleteReasonField"));
    field->setText(QStringLiteral(" wrong supplier "));
    dialog->findChild<QPushButton *>(QStringLiteral("deleteButton"))->click();
    // Back at the base count, so the dialog and the page of the deleted purchase have both closed.
    QTRY_COMPARE(f.session.navigator()->routeCount(), f.baseRoutes);
    // The outer spaces are trimmed, and the one between the words is sent as "+" in the query.
    QCOMPARE(f.session.targets("DELETE", "/purchases/p1"), QList<QByteArray>{"/purchases/p1?reason=wrong+supplier"});
}

void PurchaseDetailScreenTest::refusedDeleteKeepsThePage()
{
    PurchaseDetailScreenFixture f;
    f.server.onJson("DELETE", "/purchases/p1", 422, R"({"message":"This purchase has returns."})");
    QWidget *dialog = f.openDeleteDialog(QStringLiteral("Duplicate"));
    dialog->findChild<QPushButton *>(QStringLiteral("deleteButton"))->click();
    QTRY_COMPARE(f.snack(), QStringLiteral("This purchase has returns."));
    // One route above the base is the purchase page alone: the dialog has closed although the
    // deletion was refused.
    QCOMPARE(f.session.navigator()->routeCount(), f.baseRoutes + 1);
    QVERIFY(f.screen->purchase());
    // The actions are disabled while a deletion runs, so a refusal has to enable them again.
    QVERIFY(f.child<QToolButton>(QStringLiteral("deletePurchaseAction"))->isEnabled());
    QVERIFY(f.child<QToolButton>(QStringLiteral("editPurchaseAction"))->isEnabled());
}

void PurchaseDetailScreenTest::changesAreDisabledWhileTheDeletionRuns()
{
    PurchaseDetailScreenFixture f;
    // The handler holds its reply at the gate, which keeps the deletion pending while the buttons
    // are checked.
    f.server.on("DELETE", "/purchases/p1", [&f](const httplib::Request &, httplib::Response &res) {
        f.gate.wait();
        res.status = 204;
    });
    QWidget *dialog = f.openDeleteDialog(QStringLiteral("Duplicate"));
    dialog->findChild<QPushButton *>(QStringLiteral("deleteButton"))->click();
    // Once the handler is waiting, the request is known to be under way and unanswered, so the
    // state checked next cannot already be over.
    QTRY_COMPARE(f.gate.waiting(), 1);
    QVERIFY(f.screen->isDeleting());
    for (const char *action : {"returnItemsAction", "editPurchaseAction", "deletePurchaseAction"})
        QVERIFY2(!f.child<QToolButton>(QLatin1String(action))->isEnabled(), action);
    // The page closes after the reply has come, not when the deletion is confirmed in the dialog.
    f.gate.open();
    QTRY_COMPARE(f.session.navigator()->routeCount(), f.baseRoutes);
}

void PurchaseDetailScreenTest::editReloadsAndAFailedReloadKeepsThePurchase()
{
    PurchaseDetailScreenFixture f;
    f.child<QToolButton>(QStringLiteral("editPurchaseAction"))->click();
    QTRY_VERIFY(f.session.navigator()->topContent()->findChild<PurchaseEntryScreen *>());
    // Opening the entry page fetches nothing here; the one request is still the first load.
    QCOMPARE(f.fetches(), 1);

    // Replaces the reply for the purchase while the entry page is open, so it is the reload on
    // return that fails.
    f.server.onJson("GET", "/purchases/p1", 500, R"({"message":"Try again in a moment."})");
    // Leaves the entry page without a result, as Back does.
    f.session.navigator()->pop();
    QTRY_COMPARE(f.snack(), QStringLiteral("Try again in a moment."));
    QCOMPARE(f.fetches(), 2);
    QVERIFY(f.screen->purchase());
    QCOMPARE(f.text(QStringLiteral("supplierName")), QStringLiteral("Lakeside Traders"));
    // The error label belongs to a page that has no purchase to show. Here the old one stays in
    // place, and the failure is told in the snack bar.
    QVERIFY(!f.shown(QStringLiteral("purchaseError")));
}

// A purchase saved from its entry page is confirmed on the page it returns to; one left by Back
// is not.
void PurchaseDetailScreenTest::savedEditIsConfirmed()
{
    PurchaseDetailScreenFixture f;
    f.child<QToolButton>(QStringLiteral("editPurchaseAction"))->click();
    PurchaseEntryScreen *entry = nullptr;
    // The assignment inside the check keeps the pointer as soon as the entry page is found. The
    // inner parentheses mark it as a deliberate assignment and not a comparison.
    QTRY_VERIFY((entry = f.session.navigator()->topContent()->findChild<PurchaseEntryScreen *>()));
    QCOMPARE(f.snack(), QString());
    // The purchase handed over as the route's result is what tells the page that the edit was
    // saved. The form itself is neither filled in nor sent.
    Navigator::popRoute(entry, QVariant::fromValue(*f.screen->purchase()));
    QTRY_COMPARE(f.snack(), QStringLiteral("Purchase saved."));
}

void PurchaseDetailScreenTest::pdfButtonsRunTheShareActions()
{
    // The right to view is enough for the PDF actions.
    PurchaseDetailScreenFixture f(purchaseView);
    f.child<QPushButton>(QStringLiteral("downloadPurchaseButton"))->click();
    QTRY_COMPARE(f.snack(), QStringLiteral("Purchase PDF downloaded."));
    // The suggested file name comes from the purchase's reference number.
    QCOMPARE(f.session.fileDialogs.saveRequests, QList<QString>{"PB-104.pdf"});
    // With no printer set up, Print ends in a hint and asks for no file. That is why the number of
    // save requests goes from one to two at Share.
    f.child<QPushButton>(QStringLiteral("printPurchaseButton"))->click();
    QTRY_COMPARE(f.snack(), QStringLiteral("No printer set up yet — add one in Settings > Printing."));
    f.child<QPushButton>(QStringLiteral("sharePurchaseButton"))->click();
    QTRY_COMPARE(f.session.fileDialogs.saveRequests.size(), 2);
    // Each action fetched the purchase afresh.
    QCOMPARE(f.fetches(), 3);
}

void PurchaseDetailScreenTest::returnRecordsThenFetchesAgainAndSaysWhatHappened_data()
{
    QTest::addColumn<bool>("debitNote");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("refetchFails");
    QTest::addColumn<QString>("message");
    // The amount in the message has to come from the server's reply. One Atta costs 100 plus 18 %
    // tax, or 118, yet this row expects the 236 that the reply states.
    QTest::newRow("debit note") << true << returnReply("DEBIT_NOTE", 236, "DN-7") << false
                                << "Debit note DN-7 issued for ₹236.00.";
    QTest::newRow("refund") << false << returnReply("ACCOUNT", 118, nullptr) << false
                            << "Refunded ₹118.00 from the account.";
    // The return happened; the page keeps the purchase it had and says it is not fresh.
    QTest::newRow("refetch failed") << true << returnReply("DEBIT_NOTE", 236, "DN-7") << true
                                    << "Debit note DN-7 issued for ₹236.00. Try again in a moment.";
}

void PurchaseDetailScreenTest::returnRecordsThenFetchesAgainAndSaysWhatHappened()
{
    QFETCH(bool, debitNote);
    QFETCH(QByteArray, reply);
    QFETCH(bool, refetchFails);
    QFETCH(QString, message);
    PurchaseDetailScreenFixture f;
    f.server.onJson("POST", "/purchase-returns", 201, reply);
    ReturnDialogDriver dialog = f.openReturnDialog();
    QVERIFY(dialog.dialog);
    dialog.quantity(QStringLiteral("i1"), QStringLiteral("1"));
    dialog.reason(QStringLiteral("Damaged"));
    // Nothing was paid on the purchase: the debit note comes first.
    dialog.method(debitNote ? 1 : 0);
    // Set after the first load and before Submit, so the only purchase request it can fail is the
    // one that follows the return.
    if (refetchFails)
        f.server.onJson("GET", "/purchases/p1", 500, R"({"message":"Try again in a moment."})");
    QTest::mouseClick(dialog.submitButton(), Qt::LeftButton);
    // The message waits for the second fetch, because a failure there is appended to it. Seeing it
    // therefore means that the return and the reload are both over, and the request list below is
    // complete.
    QTRY_COMPARE_WITH_TIMEOUT(f.snack(), message, 15000);
    // Earlier returns first, then the recording, then the purchase again, with nothing sent twice.
    QCOMPARE(f.requestsAfterLoad(),
             (QStringList{"GET /purchase-returns", "POST /purchase-returns", "GET /purchases/p1"}));
    // The same screen object is on top again, so the page was refreshed in place and not opened
    // anew.
    QCOMPARE(f.session.navigator()->topContent()->findChild<PurchaseDetailScreen *>(), f.screen);
    QVERIFY(f.screen->purchase());
    QVERIFY(!f.shown(QStringLiteral("purchaseError")));
}

// The dialog is titled by the reference, else the supplier, and hears of accounts that failed.
void PurchaseDetailScreenTest::returnDialogNamesThePurchaseAndAFailedAccountLoad()
{
    PurchaseDetailScreenFixture f(purchaseManage, false);
    f.purchase.erase("referenceNumber");
    // Replaces the fixture's accounts before open(), so the page's own account request fails.
    f.server.onJson("GET", "/accounts", 500, R"({"message":"Accounts are down."})");
    f.open();
    // The dialog still becomes ready: failed accounts do not keep Submit disabled, since a debit
    // note needs none.
    ReturnDialogDriver dialog = f.openReturnDialog();
    QVERIFY(dialog.dialog);
    QCOMPARE(dialog.label("dialogTitle"), QStringLiteral("Return items — Lakeside Traders"));
    dialog.method(0); // the refund from an account, which needs them
    // The label has its own wording and does not repeat the server's message.
    QTRY_COMPARE(dialog.label("accountsError"), QStringLiteral("Could not load the accounts."));
}

// A dialog opened before the accounts arrived would offer no account to refund to.
void PurchaseDetailScreenTest::returnPressedBeforeTheAccountsWaitsForThem()
{
    PurchaseDetailScreenFixture f(purchaseManage, false);
    f.server.on("GET", "/accounts", [&f](const httplib::Request &, httplib::Response &res) {
        f.gate.wait();
        res.set_content(R"([{"id":"acc_cash","name":"Cash","type":"CASH","balance":0}])", "application/json");
    });
    // Registered here because openReturnDialog() is not used: it would wait for a dialog that must
    // not open yet.
    f.server.onJson("GET", "/purchase-returns", 200, "[]");
    // Returns although the accounts are held, because it waits for the purchase alone.
    f.open();
    QTRY_COMPARE(f.gate.waiting(), 1);
    // Counted with the purchase page open, as the base for checking that two presses open one
    // dialog.
    const int routes = f.session.navigator()->routeCount();
    f.child<QToolButton>(QStringLiteral("returnItemsAction"))->click();
    // The press asks for the accounts as well, so its request joins the page's own at the gate.
    QTRY_COMPARE(f.gate.waiting(), 2);
    // A second press while the first waits opens nothing more.
    f.child<QToolButton>(QStringLiteral("returnItemsAction"))->click();
    // Runs whatever the second press has queued, so that a further request or an early dialog
    // would have its chance to appear before the checks.
    QCoreApplication::processEvents();
    QCOMPARE(f.gate.waiting(), 2);
    QVERIFY(!qobject_cast<PurchaseReturnDialog *>(f.session.navigator()->topContent()));

    // Releases both account requests, after which the press that was waiting may open its dialog.
    f.gate.open();
    QTRY_VERIFY(qobject_cast<PurchaseReturnDialog *>(f.session.navigator()->topContent()));
    QWidget *dialog = f.session.navigator()->topContent();
    auto *account = dialog->findChild<QComboBox *>(QStringLiteral("refundAccount"));
    QVERIFY(account);
    // findData() gives -1 for an entry that is not there, and 0 is a valid position.
    QVERIFY(account->findData(QStringLiteral("acc_cash")) >= 0);
    // isVisibleTo() asks whether the label would be seen once the dialog itself is visible, so the
    // result does not depend on the dialog's own state.
    QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("accountsError"))->isVisibleTo(dialog));
    QCOMPARE(f.session.navigator()->routeCount(), routes + 1);
}

TESSALY_TEST(PurchaseDetailScreenTest)
