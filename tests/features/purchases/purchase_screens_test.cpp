/*
 * Drives the purchase entry page and the purchase list through their widgets, against a local test
 * server with canned answers. The fixture registers those answers, signs a member in and clears
 * the recorded requests, so that a test sees what its own screen sends. Results are read from the
 * widgets, the controllers, the list model and the recorded requests. The supplier search, the
 * list search and the preview wait on the session's clock, which the tests advance by hand; server
 * answers arrive through the event loop, so checks that depend on them use the QTRY forms.
 */
#include "purchase_screens_test.h"

#include "features/customers/customers_session.h"

#include "core/purchases/purchase_entry_controller.h"
#include "core/purchases/purchase_list_controller.h"
#include "support/test_main.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/busy_button.h"
#include "ui/widgets/keyboard_search_dropdown.h"
#include "ui/widgets/synced_text_field.h"
#include "features/shared/new_product_price_dialog.h"
#include "features/shared/purchase_cart_form.h"
#include "features/shared/purchase_cart_row.h"
#include "features/purchases/purchase_entry_screen.h"
#include "features/purchases/purchase_list_model.h"
#include "features/purchases/purchases_list_screen.h"
#include "features/shared/supplier_picker_field.h"
#include "support/server_gate.h"
#include "support/tab_walk.h"

#include <httplib.h>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QApplication>

#include <algorithm>
#include <atomic>

namespace {

// The rights the signed-in member gets; the default for the fixture is MANAGE, and tests that need
// a viewer pass the other one.
const QByteArray purchasesManage = R"({"purchases":"MANAGE"})";
const QByteArray purchasesViewOnly = R"({"purchases":"VIEW"})";

// A saved purchase of one line, 2 x 250 = 500, paid in full from acc_cash. The first piece needs
// its own raw string delimiter because "(walk-in)" is followed by a quote, which would end a plain
// R"(...)" literal. There is a supplier name but no supplier id, so the page must treat the
// supplier as typed. 18:30 UTC on 9 May is midnight on 10 May at UTC+5:30, which is why the
// screens show 10/5/2024.
const QByteArray editedPurchase =
    R"json({"id":"p1","supplierName":"Ramesh (walk-in)","referenceNumber":"INV-7","notes":"Two cartons damaged",)json"
    R"("purchaseDate":"2024-05-09T18:30:00.000Z","subtotal":500,"cgstAmount":0,"sgstAmount":0,"igstAmount":0,)"
    R"("grandTotal":500,"items":[{"id":"i1","productId":"prd_1","productName":"Atta","quantity":2,)"
    R"("purchaseRateAtPurchase":250,"cgstPercent":0,"sgstPercent":0,"igstPercent":0,"cgstAmount":0,)"
    R"("sgstAmount":0,"igstAmount":0,"lineTotal":500}],)"
    R"("payments":[{"id":"pp1","accountId":"acc_cash","amount":500,"paymentDate":"2024-05-10T04:00:00.000Z"}]})";

// Builds a list answer of count purchases with ids p0, p1 and so on. The total equals the number
// of items, so the answer describes a complete list with no further page to fetch.
QByteArray listPage(int count)
{
    QByteArray items;
    for (int i = 0; i < count; ++i) {
        // The comma goes before every item but the first, so that the array has no trailing comma
        // and a count of 0 gives a valid empty array.
        if (i)
            items += ",";
        items += R"({"id":"p)" + QByteArray::number(i) + R"(","supplierName":"Deccan Wholesale",)"
                 R"("referenceNumber":"PUR-1","purchaseDate":"2024-05-09T18:30:00.000Z","subtotal":200,"grandTotal":236})";
    }
    return R"({"items":[)" + items + R"(],"total":)" + QByteArray::number(count) + "}";
}

// One server and one signed-in session per instance. A test may hold two of them, for example a
// viewer and a manager, without their requests or answers mixing.
struct PurchaseScreensFixture {
    TestServer server;
    ServerGate gate;
    // Must stay below the server: members are built in the order of declaration, and the session
    // takes its address from the server that is already there.
    CustomersSession session{server.baseUrl()};

    explicit PurchaseScreensFixture(const QByteArray &rights = purchasesManage)
    {
        // The rights and the answers are in place before signIn, so that whatever is asked from
        // then on finds them. A test can replace an answer later by registering the same method
        // and path again before its screen asks for it.
        serveMember(server, rights);
        server.onJson("GET", "/accounts", 200,
                      R"([{"id":"acc_cash","name":"Cash","type":"CASH","balance":0},)"
                      R"({"id":"acc_hdfc","name":"HDFC","type":"BANK","balance":0}])");
        // The preview answers 500 whatever cart is sent, which agrees with editedPurchase. Tests
        // can therefore check whether a preview is there, but not that its totals follow the cart.
        server.onJson("POST", "/purchases/preview", 200,
                      R"({"subtotal":500,"cgstAmount":0,"sgstAmount":0,"igstAmount":0,"grandTotal":500})");
        server.onJson("GET", "/purchases", 200, listPage(3));
        session.signIn(QStringLiteral("tok"), QStringLiteral("org_a"));
        // Drops the requests of the sign-in, so that counts such as listLoads start from zero for
        // the screen under test.
        server.clearRequests();
    }

    // Opens the entry page in the session's window: without a purchase it is a new one, with a
    // purchase it is an edit. It waits until the controller exists and is not saving, since the
    // tests use the controller and the fields straight after. A timeout does not fail here; it
    // shows in the caller's next check. The height is 800 at first, so a test of another height
    // must resize the window afterwards.
    PurchaseEntryScreen *showEntry(std::optional<Purchase> purchase = std::nullopt, int width = 1000)
    {
        auto *screen = new PurchaseEntryScreen(session.store(), std::move(purchase));
        session.show(screen);
        session.window.resize(width, 800);
        (void)QTest::qWaitFor([screen] { return screen->controller() && !screen->controller()->isSaving(); });
        return screen;
    }

    // Counts recorded requests by exact path. The query string is not part of the path, so a
    // search such as /purchases?search=INV counts as a load, while /purchases/preview does not.
    // The HTTP method is not looked at.
    int listLoads() const
    {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            n += r.path == QLatin1String("/purchases");
        return n;
    }
};

} // namespace

void PurchaseScreensTest::groupsStandSideBySideFromAColumnOf840_data()
{
    // The window width is 48 more than the column the name speaks of: 888 - 48 = 840 just reaches
    // the limit, 880 - 48 = 832 falls short of it and 900 - 48 = 852 is past it. The column names
    // and types here must match the QFETCH lines of the test.
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("sideBySide");
    QTest::newRow("900 wide") << 900 << true;
    QTest::newRow("888 wide") << 888 << true;
    QTest::newRow("880 wide") << 880 << false;
}

void PurchaseScreensTest::groupsStandSideBySideFromAColumnOf840()
{
    QFETCH(int, width);
    QFETCH(bool, sideBySide);
    PurchaseScreensFixture f;
    PurchaseEntryScreen *screen = f.showEntry(std::nullopt, width);
    // The layout follows the real width, so the resize has to arrive before isSideBySide is read.
    QTRY_COMPARE(screen->width(), width);
    QCOMPARE(screen->isSideBySide(), sideBySide);
    // Beside the items the right group keeps its fixed width; stacked under them it must stretch
    // beyond that width.
    if (sideBySide)
        QCOMPARE(screen->rightGroup()->width(), PurchaseCartForm::kRightGroupWidth);
    else
        QVERIFY(screen->rightGroup()->width() > PurchaseCartForm::kRightGroupWidth);
}

// The reference, date and payment fields, added to the form after it was built, come before the
// notes and "Save purchase" in Tab order, as they stand on the screen.
void PurchaseScreensTest::fieldsComeBeforeSaveInTabOrder()
{
    PurchaseScreensFixture f;
    PurchaseEntryScreen *screen = f.showEntry();
    QTRY_VERIFY(screen->totals());
    auto *reference = screen->findChild<QLineEdit *>(QStringLiteral("referenceNumber"));
    QVERIFY(reference);
    // The walk starts at the reference field, which therefore has place 0, and the other fields
    // are measured from it.
    QList<QWidget *> order{reference};
    // The focus chain is a ring, so coming back to the reference ends the walk. The limit of 400
    // entries stops a walk that keeps finding widgets without ever returning to its start.
    for (QWidget *w = reference->nextInFocusChain(); w != reference && order.size() < 400; w = w->nextInFocusChain()) {
        // The chain also holds widgets that Tab does not stop at: those without TabFocus, those
        // hidden within the page and those outside it. isVisibleTo asks about the page alone, so
        // the result does not depend on the window being shown.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(screen) && screen->isAncestorOf(w))
            order << w;
    }
    // Gives a widget's place in the walk by object name, or -1 when Tab never reaches it.
    const auto at = [&order, screen](const QString &name) {
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (order.at(i)->objectName() == name && screen->isAncestorOf(order.at(i)))
                return i;
        }
        return qsizetype(-1);
    };
    // The date button is named by what it is, then the date it holds.
    auto *date = screen->findChild<QPushButton *>(QStringLiteral("purchaseDate"));
    QCOMPARE(date->accessibleName(), QStringLiteral("Purchase date, ") + date->text());
    const qsizetype save = at(QStringLiteral("savePurchase"));
    QVERIFY(save > 0);
    // Starts at the place of the reference. Each field must lie strictly after the one before it
    // and ahead of the save button, so a field that was not found, with place -1, fails as well.
    qsizetype previous = 0;
    for (const QString &name : {QStringLiteral("purchaseDate"), QStringLiteral("paymentAccount"),
                                QStringLiteral("purchasePaymentAmount")}) {
        const qsizetype place = at(name);
        QVERIFY2(place > previous && place < save, qPrintable(name));
        previous = place;
    }
}

// Tab goes round the page as it reads, and Shift+Tab the other way: the supplier and the items
// on the left, then the right column's cards from the top, the total's button last, and back to
// the app bar. Cards and rows made after the page, and the fields of a row, keep their places.
void PurchaseScreensTest::tabGoesRoundInScreenOrder_data()
{
    QTest::addColumn<bool>("forward");
    QTest::newRow("Tab") << true;
    QTest::newRow("Shift+Tab") << false;
}

void PurchaseScreensTest::tabGoesRoundInScreenOrder()
{
    QFETCH(bool, forward);
    PurchaseScreensFixture f;
    // An edited purchase gives the fullest page: it has a cart row with its fields and the reason
    // field, both of which must find their places in the round. At 1280 the column is 1232 wide,
    // so the groups stand side by side.
    PurchaseEntryScreen *screen = f.showEntry(Purchase::fromJson(parseJson(editedPurchase)), 1280);
    f.session.window.resize(1280, 800);
    QTRY_VERIFY(screen->findChild<PurchaseCartRow *>());
    QTRY_VERIFY(screen->isSideBySide());
    f.session.window.activateWindow();
    // A widget gets the keyboard focus only in an active window; without this wait the round could
    // start with nothing focused.
    QVERIFY(QTest::qWaitForWindowActive(&f.session.window));
    QWidget *back = screen->findChild<QToolButton *>(QStringLiteral("pageBack"));
    back->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(back->hasFocus());
    // The round begins and ends with Back, because it is complete only when the focus returns to
    // where it started. That also lets the same list serve both directions: reversed, it still
    // starts and ends with Back.
    QStringList expected{QStringLiteral("Back"),
                         QStringLiteral("Supplier"),
                         QStringLiteral("Supplier phone (optional)"),
                         QStringLiteral("Supplier GSTIN (optional)"),
                         QStringLiteral("Search a product to add"),
                         QStringLiteral("Qty, Atta"),
                         QStringLiteral("Rate ₹, Atta"),
                         QStringLiteral("CGST %, Atta"),
                         QStringLiteral("SGST %, Atta"),
                         QStringLiteral("IGST %, Atta"),
                         QStringLiteral("Remove, Atta"),
                         QStringLiteral("Supplier's invoice/reference number (optional)"),
                         QStringLiteral("Purchase date, 10/5/2024"),
                         QStringLiteral("Account"),
                         QStringLiteral("Amount paid now"),
                         QStringLiteral("Notes (optional)"),
                         QStringLiteral("Reason for this edit"),
                         QStringLiteral("Save changes"),
                         QStringLiteral("Back")};
    if (!forward)
        std::reverse(expected.begin(), expected.end());
    QCOMPARE(tabRound(forward), expected);
}

// A new purchase with its supplier picked: from "Save purchase" Tab goes on to Back, then
// "Change supplier", the supplier's fields and the product search before the line, never from
// Save straight into the line; the reference (top of the right column) comes before the notes.
void PurchaseScreensTest::newPurchaseTabReachesTheSupplier()
{
    PurchaseScreensFixture f;
    // Registered before the page opens, so that the supplier search typed below finds exactly one
    // match.
    f.server.onJson("GET", "/suppliers", 200,
                    R"({"items":[{"id":"s1","name":"Deccan Wholesale","phone":"9822011000"}],"total":1})");
    PurchaseEntryScreen *screen = f.showEntry(std::nullopt, 1280);
    QTRY_VERIFY(screen->isSideBySide() && screen->totals());
    f.session.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.session.window));
    auto *query = screen->supplierPicker()->findChild<QLineEdit *>(QStringLiteral("supplierQueryField"));
    query->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(query->hasFocus());
    QTest::keyClicks(query, QStringLiteral("dec"));
    // Typing only starts the debounce on the session's clock. Advancing it by the full delay sends
    // the search without waiting in real time.
    f.session.clock.advance(SupplierPickerField::kDebounceMs);
    // Return picks from the list, so a row must be showing before the key is sent.
    QTRY_VERIFY(screen->supplierPicker()->dropdown()->visibleRowCount() >= 1);
    QTest::keyClick(query, Qt::Key_Return);
    QTRY_VERIFY(screen->supplierPicker()->selected());
    // The product goes in through the controller, as the product search is not what is tested
    // here. The cart row appears after the page was built, which is the case where Tab order can
    // go wrong.
    screen->controller()->addToCart(Product::fromJson(Json::parse(
        R"({"id":"prd_1","name":"Atta","sellingPrice":60,"purchasePrice":50,"stockQty":4,"isActive":true,)"
        R"("isLowStock":false,"isNegativeStock":false})")));
    QTRY_VERIFY(screen->findChild<PurchaseCartRow *>());
    auto *save = screen->findChild<QWidget *>(QStringLiteral("savePurchase"));
    // The round starts at the save button, so the step from Save onwards is the first thing in the
    // result and the button itself closes the list.
    save->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(save->hasFocus());
    const QStringList round = tabRound(true);
    const QStringList expected{QStringLiteral("Save purchase"),
                               QStringLiteral("Back"),
                               QStringLiteral("Change supplier"),
                               QStringLiteral("Supplier phone (optional)"),
                               QStringLiteral("Supplier GSTIN (optional)"),
                               QStringLiteral("Search a product to add"),
                               QStringLiteral("Qty, Atta")};
    // Only the first seven stops are compared as a list. The other fields of the row follow them
    // and are covered by the full round of the edited purchase.
    QVERIFY2(round.mid(0, expected.size()) == expected, qPrintable(round.join(QStringLiteral(" | "))));
    const qsizetype reference = round.indexOf(QStringLiteral("Supplier's invoice/reference number (optional)"));
    // The seven expected stops take places 0 to 6, and the rest of the row's fields follow Qty, so
    // the reference must come later than place 7. A name that is missing gives -1 and fails one of
    // the two comparisons.
    QVERIFY2(reference > expected.size() && reference < round.indexOf(QStringLiteral("Notes (optional)")),
             qPrintable(round.join(QStringLiteral(" | "))));
    QCOMPARE(round.last(), QStringLiteral("Save purchase"));
}

// An empty cart says so in a bordered box with room around its line, as tall as the text and its
// margins, not a strip squeezed to one line.
void PurchaseScreensTest::emptyCartNoteHasRoom()
{
    PurchaseScreensFixture f;
    PurchaseEntryScreen *screen = f.showEntry(std::nullopt, 1280);
    QTRY_VERIFY(screen->isSideBySide());
    auto *note = screen->findChild<QWidget *>(QStringLiteral("emptyCart"));
    QVERIFY(note);
    QTRY_VERIFY(note->isVisible());
    auto *text = note->findChild<QLabel *>();
    QCOMPARE(text->text(), QStringLiteral("No items yet — search above to add one."));
    // 48 is the margin of 24 above the text plus the 24 below it; the next check looks at each
    // side by itself, so that the text cannot sit against one edge of a box that is tall enough.
    QVERIFY2(note->height() >= text->height() + 48, qPrintable(QString::number(note->height())));
    QVERIFY(text->geometry().top() >= 24 && note->height() - text->geometry().bottom() >= 24);
}

void PurchaseScreensTest::saveStaysInSight_data()
{
    // Two sizes wide enough for side by side groups, and one of 800, where the column of 752 is
    // below 840 and the groups are stacked. The button has to stay in view in both layouts.
    QTest::addColumn<QSize>("size");
    QTest::newRow("1280x800") << QSize(1280, 800);
    QTest::newRow("1366x768") << QSize(1366, 768);
    QTest::newRow("800x700") << QSize(800, 700);
}

void PurchaseScreensTest::saveStaysInSight()
{
    QFETCH(QSize, size);
    PurchaseScreensFixture f;
    PurchaseEntryScreen *screen = f.showEntry(std::nullopt, size.width());
    f.session.window.resize(size);
    // showEntry opened the page 800 high, so the final size must have arrived before positions are
    // measured.
    QTRY_COMPARE(screen->window()->size(), size);
    BusyButton *save = screen->saveButton();
    QTRY_VERIFY(save->isVisible());
    // The button sits inside nested widgets, so its own position is relative to its parent.
    // Mapping its corner to the page gives a rectangle that can be compared with the page's own;
    // contains then asks for the whole button, not just a part of it.
    const QRect onScreen(save->mapTo(screen, QPoint()), save->size());
    QVERIFY2(screen->rect().contains(onScreen), qPrintable(QStringLiteral("%1,%2 in %3x%4")
                                                               .arg(onScreen.bottom())
                                                               .arg(onScreen.right())
                                                               .arg(screen->width())
                                                               .arg(screen->height())));
    if (screen->isSideBySide())
        QVERIFY(save->width() < PurchaseCartForm::kRightGroupWidth);
}

void PurchaseScreensTest::createRowOnlyAfterASearchThatFoundNothing()
{
    PurchaseScreensFixture f;
    // Atomic because the test changes it on its own thread while the handler reads it on a thread
    // of the server.
    std::atomic<int> mode = 0; // 0: nothing found, 1: held at the gate, 2: failing
    f.server.on("GET", "/products", [&](const httplib::Request &, httplib::Response &res) {
        if (mode == 1)
            f.gate.wait();
        if (mode == 2) {
            res.status = 500;
            res.set_content(R"({"message":"Search is down."})", "application/json");
            return;
        }
        res.set_content(R"({"items":[],"total":0})", "application/json");
    });
    PurchaseEntryScreen *screen = f.showEntry();
    mode = 1;
    screen->productSearch()->setText(QStringLiteral("bolt"));
    // One request waiting at the gate proves that the search has gone out and is unanswered. At
    // this point an empty result list means "not known yet", so the offer to create the product
    // must not show.
    QTRY_COMPARE(f.gate.waiting(), 1);
    QVERIFY(!screen->createRowText());
    // Set before the gate opens: the held handler reads the mode once more after its wait, finds
    // it is not 2 and answers with an empty list. Requests that follow no longer stop at the gate.
    mode = 0;
    f.gate.open();
    QTRY_VERIFY(screen->createRowText());
    QCOMPARE(screen->createRowText()->text(), QStringLiteral("No matches — create \"bolt\" as a new product"));
    // The offer to create is the only row, as there are no products to list beside it.
    QCOMPARE(screen->productDropdown()->rowCount(), 1);
    QTRY_COMPARE(screen->productDropdown()->visibleRowCount(), 1);
    mode = 2;
    // The text must differ from the last one to start another search. This one fails with a 500,
    // and a failure says nothing about whether the product exists, so neither the offer nor the
    // list may show.
    screen->productSearch()->setText(QStringLiteral("bolts"));
    QTRY_VERIFY(!screen->controller()->isSearching() && screen->controller()->errorMessage());
    QVERIFY(!screen->createRowText());
    QVERIFY(!screen->productDropdown()->isListShown());
}

void PurchaseScreensTest::newProductDialogNeedsBothPrices()
{
    PurchaseScreensFixture f;
    PurchaseEntryScreen *screen = f.showEntry();
    // The dialog is a task that ends when it is answered. It is started without waiting for it, so
    // that the test can fill in the fields while it is open.
    const auto asked = startTask(askNewProductPrice(screen, QStringLiteral("bolt")));
    NewProductPriceDialog *dialog = nullptr;
    // The dialog is looked up again on each try, since it may not exist yet at the first one; the
    // extra parentheses mark the assignment as intended.
    QTRY_VERIFY((dialog = f.session.window.findChild<NewProductPriceDialog *>()));
    dialog->purchasePriceField()->setText(QStringLiteral("12.5"));
    auto *create = dialog->findChild<QPushButton *>(QStringLiteral("newProductCreate"));
    QTest::mouseClick(create, Qt::LeftButton);
    // That nothing happens cannot be waited for as a condition. The short pause gives a wrongly
    // accepted click time to finish the task before the check.
    QTest::qWait(50);
    QVERIFY(!asked->finished);
    dialog->sellingPriceField()->setText(QStringLiteral("15"));
    QTest::mouseClick(create, Qt::LeftButton);
    QTRY_VERIFY(asked->finished);
    // There are two optionals: the outer one holds what the task returned, the inner one holds the
    // prices. Both must be filled before the prices are read.
    QVERIFY(asked->value && asked->value->has_value());
    QCOMPARE((*asked->value)->purchasePrice, 12.5);
    QCOMPARE((*asked->value)->sellingPrice, 15.0);
}

void PurchaseScreensTest::editPageShowsTheLoadedPurchase()
{
    PurchaseScreensFixture f;
    PurchaseEntryScreen *screen = f.showEntry(Purchase::fromJson(parseJson(editedPurchase)));
    QVERIFY(screen->findChild<QWidget *>(QStringLiteral("Reason for this edit")));
    QCOMPARE(screen->saveButton()->text(), QStringLiteral("Save changes"));
    QCOMPARE(screen->findChild<QLineEdit *>(QStringLiteral("referenceNumber"))->text(), QStringLiteral("INV-7"));
    QCOMPARE(screen->findChild<QPlainTextEdit *>(QStringLiteral("notes"))->toPlainText(),
             QStringLiteral("Two cartons damaged"));
    // The purchase stores only the account id acc_cash; the name shown comes from the answer of
    // /accounts.
    QCOMPARE(screen->accountChoice()->currentText(), QStringLiteral("Cash"));
    QCOMPARE(screen->amountField()->text(), QStringLiteral("500.00"));
    QCOMPARE(screen->dateButton()->text(), QStringLiteral("10/5/2024"));
    // The supplier was typed, not picked: its name is the picker's starting text.
    QVERIFY(!screen->supplierPicker()->selected());
    QCOMPARE(screen->supplierPicker()->queryText(), QStringLiteral("Ramesh (walk-in)"));

    // The same page for a new purchase, as the counterpart: no reason is asked for, the button has
    // its other text, and the amount is disabled in this starting state.
    PurchaseScreensFixture fresh;
    PurchaseEntryScreen *added = fresh.showEntry();
    QVERIFY(!added->findChild<QWidget *>(QStringLiteral("Reason for this edit")));
    QCOMPARE(added->saveButton()->text(), QStringLiteral("Save purchase"));
    QVERIFY(!added->amountField()->isEnabled());
}

// Enter on a searched supplier fills its phone and GSTIN at once, although the field that held the
// focus closes under it, and leaves the keyboard in the product search.
void PurchaseScreensTest::pickedSupplierFillsItsFieldsAndFocusMovesToProducts()
{
    PurchaseScreensFixture f;
    f.server.onJson("GET", "/suppliers", 200,
                    R"({"items":[{"id":"s1","name":"Deccan Wholesale","phone":"9822011000",)"
                    R"("gstin":"27ABCDE1234F1Z0"}],"total":1})");
    PurchaseEntryScreen *screen = f.showEntry();
    auto *query = screen->supplierPicker()->findChild<QLineEdit *>(QStringLiteral("supplierQueryField"));
    query->setFocus();
    QTRY_VERIFY(query->hasFocus());
    QTest::keyClicks(query, QStringLiteral("dec"));
    f.session.clock.advance(SupplierPickerField::kDebounceMs);
    QTRY_VERIFY(screen->supplierPicker()->dropdown()->visibleRowCount() >= 1);
    QTest::keyClick(query, Qt::Key_Return);
    // Compared at once rather than with QTRY: the pick and the fields it fills must be done by the
    // time the key press returns. Only the move of the focus, checked last, may take a turn of the
    // event loop.
    QCOMPARE(screen->supplierPicker()->selected()->id, QStringLiteral("s1"));
    QCOMPARE(screen->findChild<SyncedTextField *>(QStringLiteral("supplierPhone"))->text(),
             QStringLiteral("9822011000"));
    QCOMPARE(screen->findChild<SyncedTextField *>(QStringLiteral("supplierGstin"))->text(),
             QStringLiteral("27ABCDE1234F1Z0"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(screen->productSearch()));

    // Clearing the pick empties what it filled, even in the focused field.
    auto *phone = screen->findChild<SyncedTextField *>(QStringLiteral("supplierPhone"));
    // The focus goes to the phone on purpose, because a field being edited is the hard case for a
    // change that comes from outside.
    phone->lineEdit()->setFocus();
    QTRY_VERIFY(phone->lineEdit()->hasFocus());
    screen->supplierPicker()->findChild<QToolButton *>(QStringLiteral("changeSupplierButton"))->click();
    QVERIFY(!screen->supplierPicker()->selected());
    QVERIFY(phone->text().isEmpty());
    // The controller is checked as well as the field, so that an emptied field cannot hide a phone
    // that the purchase still holds.
    QVERIFY(screen->controller()->supplierPhone().isEmpty());
}

// The picker's new-supplier form asks for the phone and GSTIN itself: while it is open the page
// shows one field of each, and the saved supplier brings its own back into the supplier card.
void PurchaseScreensTest::newSupplierFormLeavesOnePhoneAndGstin()
{
    PurchaseScreensFixture f;
    f.server.onJson("GET", "/suppliers", 200, R"({"items":[],"total":0})");
    f.server.onJson("POST", "/suppliers", 201,
                    R"({"id":"s9","name":"Kulkarni Traders","phone":"9822011000","gstin":null})");
    PurchaseEntryScreen *screen = f.showEntry();
    // Lists the accessible names of the visible line edits that contain a word in any case.
    // Comparing the whole list, rather than looking for one name, also catches a second field for
    // the same thing. Hidden fields are left out, since they may stay in the widget tree while the
    // form is open.
    const auto shownFields = [screen](const QString &word) {
        QStringList names;
        for (QLineEdit *edit : screen->findChildren<QLineEdit *>()) {
            const QString name = QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name);
            if (edit->isVisible() && name.contains(word, Qt::CaseInsensitive))
                names << name;
        }
        return names;
    };
    QCOMPARE(shownFields(QStringLiteral("phone")), QStringList{QStringLiteral("Supplier phone (optional)")});
    auto *query = screen->supplierPicker()->findChild<QLineEdit *>(QStringLiteral("supplierQueryField"));
    QTest::keyClicks(query, QStringLiteral("Kulkarni Traders"));
    f.session.clock.advance(SupplierPickerField::kDebounceMs);
    // Return opens the new-supplier form only for a search that is known to have found nothing, so
    // the empty answer must be in before the key is sent.
    QTRY_VERIFY(screen->supplierPicker()->isLoaded() && !screen->supplierPicker()->isSearching());
    QTest::keyClick(query, Qt::Key_Return);
    QTRY_VERIFY(screen->supplierPicker()->isFormOpen());
    QCOMPARE(shownFields(QStringLiteral("phone")), QStringList{QStringLiteral("Phone (optional)")});
    QCOMPARE(shownFields(QStringLiteral("gstin")), QStringList{QStringLiteral("GSTIN (optional)")});

    QTest::keyClicks(screen->findChild<AppTextField *>(QStringLiteral("newSupplierPhone"))->lineEdit(),
                     QStringLiteral("9822011000"));
    screen->findChild<QPushButton *>(QStringLiteral("newSupplierSave"))->click();
    // The selection is filled from the answer to the POST, which carries a phone and a null GSTIN.
    // The GSTIN field must still come back to the card, even though it has nothing to show.
    QTRY_VERIFY(screen->supplierPicker()->selected());
    QCOMPARE(shownFields(QStringLiteral("phone")), QStringList{QStringLiteral("Supplier phone (optional)")});
    QCOMPARE(shownFields(QStringLiteral("gstin")), QStringList{QStringLiteral("Supplier GSTIN (optional)")});
    QCOMPARE(screen->findChild<SyncedTextField *>(QStringLiteral("supplierPhone"))->text(), QStringLiteral("9822011000"));
}

// What a line may not send (its quantity, its rate, GST heads that do not go together) shows
// under its row as it is typed; no preview is asked for meanwhile and saving names the line.
void PurchaseScreensTest::lineBeyondTheLimitsIsNeitherPricedNorSaved_data()
{
    // The field is passed as an int and cast back to PurchaseLineField in the test, which saves
    // registering the enum as a metatype. Each problem starts with the heading its row shows; the
    // three GST heads share one heading.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problem");
    QTest::newRow("quantity of four decimals") << int(PurchaseLineField::quantity) << "0.0001"
                                               << "Qty: Enter at most three decimals.";
    QTest::newRow("rate above the limit") << int(PurchaseLineField::rate) << "2000000000"
                                          << "Rate: Cannot exceed ₹1000000000.00.";
    QTest::newRow("rate of three decimals") << int(PurchaseLineField::rate) << "12.345" << "Rate: Enter at most two decimals.";
    // The loaded line has 0 for every GST head, so typing 9 into CGST alone leaves 9 against 0.
    QTest::newRow("CGST without SGST") << int(PurchaseLineField::cgstPercent) << "9" << "GST: CGST and SGST must be equal.";
    QTest::newRow("IGST of 500") << int(PurchaseLineField::igstPercent) << "500" << "GST: Enter a number from 0 to 100.";
}

void PurchaseScreensTest::lineBeyondTheLimitsIsNeitherPricedNorSaved()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, problem);
    PurchaseScreensFixture f;
    PurchaseEntryScreen *screen = f.showEntry(Purchase::fromJson(parseJson(editedPurchase)));
    // The first preview must have arrived before the requests are cleared; otherwise it could be
    // recorded late and look like one sent for the faulty line.
    QTRY_VERIFY(screen->controller()->preview());
    auto *row = screen->findChild<PurchaseCartRow *>();
    QVERIFY(row);
    auto *label = row->findChild<QLabel *>(QStringLiteral("lineProblem"));
    QVERIFY(label->isHidden());
    f.server.clearRequests();

    QLineEdit *edit = row->field(PurchaseLineField(field))->lineEdit();
    edit->setFocus();
    // Selecting everything makes the typed text replace the old value. Without it the keys would
    // be added to the quantity or rate already in the field.
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    // The problem follows each key, so it is there without waiting for the preview delay or the
    // server.
    QCOMPARE(label->text(), problem);
    QVERIFY(label->isVisible());
    // Passes the delay after which a changed cart would ask for a new preview. The old one must go
    // too, as its totals no longer belong to what the line says.
    f.session.clock.advance(PurchaseCartController::previewDelayMs);
    QTRY_VERIFY(!screen->controller()->preview());

    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    // The message names the line before its problem, for example "Atta", Rate: Enter at most two
    // decimals.
    QTRY_COMPARE(screen->findChild<QLabel *>(QStringLiteral("purchaseError"))->text(),
                 QStringLiteral("\"Atta\", ") + problem);
    // The prefix covers the preview as well as saving and updating a purchase. The check comes
    // after the error has shown, when the click has already been dealt with.
    for (const RecordedRequest &request : f.server.requests())
        QVERIFY2(!request.path.startsWith(QLatin1String("/purchases")), qPrintable(request.path));
}

void PurchaseScreensTest::savingNeedsManageRights()
{
    PurchaseScreensFixture viewer(purchasesViewOnly);
    QVERIFY(!viewer.showEntry()->saveButton()->isEnabled());
    // The manager is the counterpart: it shows that the button is disabled for the viewer because
    // of the rights, and not because a new purchase starts with an empty cart.
    PurchaseScreensFixture manager;
    QVERIFY(manager.showEntry()->saveButton()->isEnabled());
}

void PurchaseScreensTest::listShowsCardsAndActionsByRights()
{
    PurchaseScreensFixture f;
    auto *screen = new PurchasesListScreen(f.session.store());
    f.session.show(screen);
    // The model may not exist yet when the screen is shown, so until then it counts as having no
    // rows.
    QTRY_COMPARE(screen->model() ? screen->model()->rowCount() : 0, 3);
    QCOMPARE(screen->model()->index(0).data(PurchaseListModel::SubtitleRole).toString(),
             QStringLiteral("Ref PUR-1 · 10/5/2024"));
    QCOMPARE(screen->model()->index(0).data(PurchaseListModel::TotalTextRole).toString(), QStringLiteral("₹236.00"));
    QVERIFY(screen->findChild<QPushButton *>(QStringLiteral("newPurchaseButton")));
    QVERIFY(screen->findChild<QPushButton *>(QStringLiteral("bulkImportButton")));

    PurchaseScreensFixture viewer(purchasesViewOnly);
    auto *viewed = new PurchasesListScreen(viewer.session.store());
    viewer.session.show(viewed);
    // The rows are awaited first, so that the missing buttons are looked for on a finished list.
    // The viewer still sees the purchases; the buttons are absent altogether, not merely disabled.
    QTRY_COMPARE(viewed->model() ? viewed->model()->rowCount() : 0, 3);
    QVERIFY(!viewed->findChild<QPushButton *>(QStringLiteral("newPurchaseButton")));
    QVERIFY(!viewed->findChild<QPushButton *>(QStringLiteral("bulkImportButton")));
}

// A supplier's phone and the supplier's reference may both be bare digits: the reference says
// what it is, so a phone never reads as the reference that other rows show in its place.
void PurchaseScreensTest::listRowSaysWhichNumberIsWhich_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("subtitle");
    // The parts are joined by a dot in the order phone, reference, date. A missing part takes its
    // separator with it, so the date alone stands without one.
    QTest::newRow("both") << "9822011000" << "4471" << "9822011000 · Ref 4471 · 10/5/2024";
    QTest::newRow("phone only") << "9822011000" << "" << "9822011000 · 10/5/2024";
    QTest::newRow("reference only") << "" << "4471" << "Ref 4471 · 10/5/2024";
    QTest::newRow("neither") << "" << "" << "10/5/2024";
}

void PurchaseScreensTest::listRowSaysWhichNumberIsWhich()
{
    QFETCH(QString, phone);
    QFETCH(QString, reference);
    QFETCH(QString, subtitle);
    Json item = Json::parse(R"({"id":"p1","supplierName":"Deccan Wholesale","purchaseDate":"2024-05-09T18:30:00.000Z",)"
                            R"("subtotal":200,"grandTotal":236})");
    // An empty cell of the table leaves the key out of the JSON, so the rows test an absent value
    // and not an empty string.
    if (!phone.isEmpty())
        item["supplierPhone"] = phone.toStdString();
    if (!reference.isEmpty())
        item["referenceNumber"] = reference.toStdString();
    PurchaseScreensFixture f;
    // Replaces the fixture's three purchases, and must do so before the screen is shown and loads.
    f.server.onJson("GET", "/purchases", 200,
                    QByteArray::fromStdString(Json{{"items", Json::array({item})}, {"total", 1}}.dump()));
    auto *screen = new PurchasesListScreen(f.session.store());
    f.session.show(screen);
    QTRY_COMPARE(screen->model() ? screen->model()->rowCount() : 0, 1);
    QCOMPARE(screen->model()->index(0).data(PurchaseListModel::SubtitleRole).toString(), subtitle);
    // A screen reader must get the same distinction between the two numbers as the visible row
    // gives.
    QVERIFY(screen->model()->index(0).data(Qt::AccessibleTextRole).toString().contains(subtitle));
}

void PurchaseScreensTest::listSearchLoadsOnceAfterTyping()
{
    PurchaseScreensFixture f;
    auto *screen = new PurchasesListScreen(f.session.store());
    f.session.show(screen);
    // The first load must be complete, not just sent, so that the next request can only come from
    // the search.
    QTRY_VERIFY(f.listLoads() == 1 && !screen->controller()->isLoading());
    auto *search = screen->findChild<QLineEdit *>(QStringLiteral("purchaseSearch"));
    // Each text comes 100 ms after the last on the session's clock, before the search delay is
    // over, so each one starts the delay anew. The last one ends in a space on purpose.
    for (const char *text : {"I", "IN", "INV "}) {
        search->setText(QString::fromLatin1(text));
        f.session.clock.advance(100);
    }
    f.session.clock.advance(PurchaseListController::searchDelayMs);
    // One load at the start plus one for the three texts makes 2. The target holds INV without the
    // space, so the text is trimmed before it is sent.
    QTRY_COMPARE(f.listLoads(), 2);
    QCOMPARE(f.server.lastRequest().target, QByteArray("/purchases?search=INV"));

}

void PurchaseScreensTest::aFailedFirstLoadIsNotAnEmptyList()
{
    PurchaseScreensFixture f;
    f.server.onJson("GET", "/purchases", 500, R"({"message":"Purchases are down."})");
    auto *screen = new PurchasesListScreen(f.session.store());
    f.session.show(screen);
    auto *error = static_cast<QLabel *>(nullptr);
    // The label is looked up on every try, and its visibility is read only once it has been found.
    QTRY_VERIFY((error = screen->findChild<QLabel *>(QStringLiteral("purchasesError"))) && error->isVisible());
    QCOMPARE(error->text(), QStringLiteral("Purchases are down."));
    // The empty note exists all along and is merely hidden. After a failure it must stay so, as
    // the list is unknown rather than empty.
    QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("purchasesEmpty"))->isVisible());

    // The next load succeeds with no items, and now the note is right. runTask waits for the load
    // to end, so the last check needs no QTRY.
    f.server.onJson("GET", "/purchases", 200, R"({"items":[],"total":0})");
    (void)runTask(screen->controller()->load());
    QVERIFY(screen->findChild<QWidget *>(QStringLiteral("purchasesEmpty"))->isVisible());
}

void PurchaseScreensTest::importReloadsOnlyWhenSomethingChanged_data()
{
    QTest::addColumn<int>("created");
    QTest::addColumn<int>("updated");
    QTest::addColumn<bool>("closedWithResult");
    // Counts every load of the list including the first: 2 means one reload after the import, 1
    // means none.
    QTest::addColumn<int>("loads");
    QTest::newRow("created") << 2 << 0 << true << 2;
    QTest::newRow("nothing created or updated") << 0 << 0 << true << 1;
    QTest::newRow("closed without importing") << 0 << 0 << false << 1;
}

void PurchaseScreensTest::importReloadsOnlyWhenSomethingChanged()
{
    QFETCH(int, created);
    QFETCH(int, updated);
    QFETCH(bool, closedWithResult);
    QFETCH(int, loads);
    PurchaseScreensFixture f;
    QString askedEntity;
    QString askedLabel;
    // Stands in for the import dialog: it notes what it was asked to import and returns at once,
    // either with the counts of this row or with nullopt for a dialog closed without a result.
    const auto opener = [&, created, updated, closedWithResult](const QWidget *, QString entity,
                                                                QString label) -> QCoro::Task<std::optional<ImportResult>> {
        askedEntity = entity;
        askedLabel = label;
        ImportResult result;
        result.created = created;
        result.updated = updated;
        co_return closedWithResult ? std::optional(result) : std::nullopt;
    };
    auto *screen = new PurchasesListScreen(f.session.store(), opener);
    f.session.show(screen);
    QTRY_VERIFY(f.listLoads() == 1 && !screen->controller()->isLoading());
    QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("bulkImportButton")), Qt::LeftButton);
    QTRY_COMPARE(askedEntity, QStringLiteral("purchases"));
    QCOMPARE(askedLabel, QStringLiteral("Purchases"));
    // For the rows that expect 1 the count is right from the start, and the comparison below would
    // pass at once. The pause gives an unwanted reload time to be recorded first.
    QTest::qWait(100);
    QTRY_COMPARE(f.listLoads(), loads);
}

TESSALY_TEST(PurchaseScreensTest)
