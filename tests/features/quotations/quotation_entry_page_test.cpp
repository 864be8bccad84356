/*
 * Tests the quotation entry page by driving its widgets with keys, clicks and inserted text
 * against a test server. EntryFixture pushes the page and waits for its controller; the tests then
 * add products through the search and check cart lines, row fields, messages and the requests
 * sent. Answers arrive asynchronously and some delays run on a fake clock, so the tests poll with
 * the QTRY macros or advance the clock before they look. Tests that depend on keyboard focus first
 * wait for an active window. The QuotationCollection passed in makes the page a quotation,
 * proforma invoice or sale order.
 */
#include "quotation_entry_page_test.h"

#include "quotation_screens_fixture.h"

#include "core/quotations/quotation_cart_controller.h"
#include "support/test_main.h"
#include "ui/widgets/keyboard_search_dropdown.h"
#include "ui/widgets/spoken_status.h"
#include "ui/widgets/synced_text_field.h"
#include "features/shared/cart_row.h"
#include "features/quotations/quotation_entry_page.h"
#include "features/shared/customer_picker_field.h"
#include "support/accessibility_recorder.h"
#include "support/tab_walk.h"
#include "ui/widgets/confirm_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// Builds a product search reply from pairs of id and name. Each product sells at 50, the source of
// the ₹50.00 that the tests expect, and the active flag applies to the whole reply.
std::string productsJson(const std::vector<std::pair<std::string, std::string>> &products, bool active = true)
{
    // Made an array from the start, so that no products are sent as [] with total 0 and not as
    // null.
    Json items = Json::array();
    for (const auto &[id, name] : products)
        items.push_back(Json{{"id", id},
                             {"name", name},
                             {"purchasePrice", 1},
                             {"sellingPrice", 50},
                             {"stockQty", 3},
                             {"isActive", active},
                             {"isLowStock", false},
                             {"isNegativeStock", false}});
    return Json{{"items", items}, {"total", items.size()}}.dump();
}

// The entry page pushed over the list, with a product search that finds "Tea" (p1) and
// "Sugar" (p2) by their first letter, and "Old Tea" (p3), no longer sold, by "o".
struct EntryFixture : QuotationScreensFixture {
    QuotationEntryPage *page = nullptr;
    // Finished once the page has closed. Its value then holds the page's result, which is empty
    // when the page was left without saving.
    std::shared_ptr<TaskOutcome<Navigator::Result>> closed;

    explicit EntryFixture(const QByteArray &rights = R"({"quotations":"MANAGE","customers":"MANAGE"})",
                          const QuotationCollection &collection = QuotationCollection::quotations())
        : QuotationScreensFixture(collection, rights)
    {
        // Answers by the exact search text: "zz" finds nothing, "o" the inactive product, "t" Tea,
        // and anything else Sugar. No reply holds more than one product, which is why add() can
        // wait for a single row.
        server.on("GET", "/products", [](const httplib::Request &req, httplib::Response &res) {
            const std::string search = req.get_param_value("search");
            // The whole text has to match: a request for a lone "z" would fall through to Sugar.
            if (search == "zz") {
                res.set_content(productsJson({}), "application/json");
                return;
            }
            if (search == "o") {
                res.set_content(productsJson({{"p3", "Old Tea"}}, false), "application/json");
                return;
            }
            res.set_content(productsJson(search == "t" ? std::vector<std::pair<std::string, std::string>>{{"p1", "Tea"}}
                                                       : std::vector<std::pair<std::string, std::string>>{{"p2", "Sugar"}}),
                            "application/json");
        });
        page = new QuotationEntryPage(session.store(), collection);
        // The push ends only when the page closes, so its task is started and kept, not waited for
        // here.
        closed = startTask(pushPage(screen, page));
        // The controller may come later than the page; waiting here lets the tests use
        // page->controller() straight away.
        QTRY_VERIFY(page->controller());
    }

    QLineEdit *search() const { return page->findChild<QLineEdit *>(QStringLiteral("productSearchField")); }

    // Adds the one product found by the letter. The second argument is the size of the cart
    // afterwards, lines already there included, so a second add() in a test passes 2.
    void add(const QString &letter, int lines)
    {
        QTest::keyClicks(search(), letter);
        auto *dropdown = page->findChild<KeyboardSearchDropdown *>();
        QTRY_VERIFY(dropdown->isListShown());
        // Return picks from the list, so it is pressed only when the list is up and holds its one
        // row; any earlier there would be nothing to pick.
        QTRY_COMPARE(dropdown->visibleRowCount(), 1);
        QTest::keyClick(search(), Qt::Key_Return);
        QTRY_COMPARE(page->controller()->lines().size(), lines);
        // A pick empties the search field, which lets the next add() type its letter without
        // erasing the last one.
        QVERIFY(search()->text().isEmpty());
    }

    // findChildren also returns hidden rows and does not promise screen order, hence the filter
    // and the sort.
    QList<CartRow *> rows() const
    {
        QList<CartRow *> out;
        for (CartRow *row : page->findChildren<CartRow *>()) {
            if (row->isVisible())
                out.append(row);
        }
        // y() is relative to the parent, so this order is right for rows that share one parent.
        std::sort(out.begin(), out.end(), [](CartRow *a, CartRow *b) { return a->y() < b->y(); });
        return out;
    }
};

} // namespace

void QuotationEntryPageTest::savedDocumentClosesThePageHoweverTheDialogCloses()
{
    EntryFixture f;
    Json saved = QuotationScreensFixture::document("q56", "QT-56");
    // The server's total differs from the page's own 50 before tax, so the dialog can only show
    // ₹59.00 by taking it from the reply.
    saved["grandTotal"] = 59;
    f.server.onJson("POST", "/quotations", 201, QByteArray::fromStdString(saved.dump()));
    f.add(QStringLiteral("t"), 1);
    QCOMPARE(f.page->findChild<QLabel *>(QStringLiteral("estimatedSubtotal"))->text(),
             QStringLiteral("Estimated subtotal: ₹50.00 (excl. tax)"));
    // The recorder below listens for focus moves, and widgets in an inactive window do not get the
    // focus.
    f.session.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.session.window));
    f.page->findChild<QPushButton *>(QStringLiteral("saveDocumentButton"))->click();
    QTRY_COMPARE(f.top()->objectName(), QStringLiteral("quotationSavedDialog"));
    QCOMPARE(f.top()->findChild<QLabel *>(QStringLiteral("savedNumber"))->text(), QStringLiteral("Quotation QT-56"));
    QCOMPARE(f.top()->findChild<QLabel *>(QStringLiteral("savedTotal"))->text(),
             QStringLiteral("Estimated total: ₹59.00"));
    // Started once the dialog is up, so that it hears only what happens while the dialog and the
    // page close.
    AccessibilityRecorder heard;
    // The dialog is dismissed by key and not by its button; the page must still close with the
    // saved document as its result.
    QTest::keyClick(f.top(), Qt::Key_Escape);
    QTRY_VERIFY(f.closed->finished);
    // The closing page's fields are not visited on the way out.
    QVERIFY2(!heard.focusNames().contains(QStringLiteral("Search a product to add")), qPrintable(heard.transcript()));
    QVERIFY(f.closed->value->has_value());
    // The outer value is the task's outcome, the inner one what the page returned: the Bill with
    // the number from the server's reply.
    QCOMPARE((*f.closed->value)->value<Bill>().invoiceNumber, QStringLiteral("QT-56"));
    QCOMPARE(f.bodies("POST", "/quotations").size(), 1);
}

// The product hits show under the search field on every kind of document, and a click adds one,
// said under the field; a name no product has is said too, with where to add one.
void QuotationEntryPageTest::searchHitsShowOnEveryKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("quotation") << QStringLiteral("quotations");
    QTest::newRow("proforma invoice") << QStringLiteral("proforma");
    QTest::newRow("sale order") << QStringLiteral("saleOrders");
}

void QuotationEntryPageTest::searchHitsShowOnEveryKind()
{
    QFETCH(QString, kind);
    // A kind that is not named here falls through to quotations, so a new row in the table needs
    // its own branch as well.
    const QuotationCollection &collection = kind == QLatin1String("proforma") ? QuotationCollection::proformaInvoices()
        : kind == QLatin1String("saleOrders")                                 ? QuotationCollection::saleOrders()
                                                                              : QuotationCollection::quotations();
    EntryFixture f(R"({"quotations":"MANAGE"})", collection);
    f.session.window.resize(1280, 800);
    // The form takes the wide window's width from the top, not a narrow column in the middle.
    const QWidget *save = f.page->findChild<QWidget *>(QStringLiteral("saveDocumentButton"));
    // A window 1280 wide leaves room for the form at its widest, so the button that spans it must
    // reach maxWidth exactly.
    QTRY_COMPARE(save->width(), QuotationEntryPage::maxWidth);
    QVERIFY(f.search()->mapTo(f.page, QPoint(0, 0)).y() < 120);
    QTest::keyClicks(f.search(), QStringLiteral("t"));
    auto *dropdown = f.page->findChild<KeyboardSearchDropdown *>();
    QTRY_COMPARE(dropdown->visibleRowCount(), 1);
    QVERIFY(dropdown->rowWidget(0)->height() >= 24);
    QTest::mouseClick(dropdown->rowWidget(0), Qt::LeftButton);
    QTRY_COMPARE(f.page->controller()->lines().size(), 1);
    QTRY_COMPARE(dropdown->statusLine()->text(), QStringLiteral("Added Tea."));
    QVERIFY(dropdown->statusLine()->isVisible());

    QTest::keyClicks(f.search(), QStringLiteral("zz"));
    // The settle time after typing runs on the session's fake clock, so the test moves it on by
    // hand before it expects the message.
    f.session.clock.advance(KeyboardSearchDropdown::kSettleMs);
    QTRY_COMPARE(dropdown->statusLine()->text(),
                 QStringLiteral("No product named \"zz\". Add one in Products → Add product."));
    QVERIFY(dropdown->statusLine()->isVisible());
    QVERIFY(!dropdown->isListShown());
}

void QuotationEntryPageTest::removingARowKeepsTheOthersTexts()
{
    EntryFixture f;
    f.add(QStringLiteral("t"), 1);
    f.add(QStringLiteral("s"), 2);
    QTRY_COMPARE(f.rows().size(), 2);
    // The second row is edited and the first one removed, so the remaining row moves up. If texts
    // were kept by position, Sugar would end up with Tea's empty discount.
    SyncedTextField *discount = f.rows().at(1)->field(CartRow::Discount);
    QTest::keyClicks(discount->lineEdit(), QStringLiteral("5"));
    QCOMPARE(f.page->controller()->lines().at(1).itemDiscountPercent, std::optional<double>(5));
    f.rows().at(0)->removeButton()->click();
    QTRY_COMPARE(f.rows().size(), 1);
    // Rows are read afresh after the removal, because index 0 now means Sugar.
    CartRow *left = f.rows().at(0);
    QCOMPARE(left->findChild<QLabel *>(QStringLiteral("cartRowName"))->text(), QStringLiteral("Sugar"));
    QCOMPARE(left->field(CartRow::Discount)->text(), QStringLiteral("5"));
    QCOMPARE(left->field(CartRow::Quantity)->text(), QStringLiteral("1.0"));
    // The short row edits quantity and discount only.
    QVERIFY(!left->field(CartRow::Price));
    // Cleared, "Qty" leaves the line without a quantity, and saving names the product.
    QLineEdit *quantity = left->field(CartRow::Quantity)->lineEdit();
    // With the whole text selected, a single Backspace empties the field.
    quantity->selectAll();
    QTest::keyClick(quantity, Qt::Key_Backspace);
    f.page->findChild<QPushButton *>(QStringLiteral("saveDocumentButton"))->click();
    QTRY_COMPARE(f.page->findChild<QLabel *>(QStringLiteral("quotationEntryError"))->text(),
                 QStringLiteral("Enter a quantity for \"Sugar\", or remove it from the cart."));
}

// Letters in a line's fields are refused as in every amount field: the line keeps its value, the
// row says which field is not a number, and saving names the line and sends nothing.
void QuotationEntryPageTest::lettersInALineAreRefused_data()
{
    // The field passes through the table as an int and is cast back to CartRow::Field in the test.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problem");
    // The text is a digit followed by a capital letter. A reader that stopped at the first bad
    // character would take it as 1 percent, but the line must stay without a discount.
    QTest::newRow("discount with a letter O") << int(CartRow::Discount) << "1O" << "Disc %: Enter a number.";
    QTest::newRow("quantity in letters") << int(CartRow::Quantity) << "ab" << "Qty: Enter a number.";
}

void QuotationEntryPageTest::lettersInALineAreRefused()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, problem);
    EntryFixture f;
    f.add(QStringLiteral("t"), 1);
    CartRow *row = f.rows().at(0);
    QLineEdit *edit = row->field(CartRow::Field(field))->lineEdit();
    // Pasted over what the field held, in one edit.
    edit->setFocus();
    edit->selectAll();
    edit->insert(typed);
    const CartLine &line = f.page->controller()->lines().at(0);
    // Both values are those of a freshly added line, whichever field was typed in: a quantity of 1
    // and no discount.
    QCOMPARE(line.quantity, 1.0);
    QCOMPARE(line.itemDiscountPercent, std::optional<double>());
    QCOMPARE(row->problemLabel()->text(), problem);
    QVERIFY(row->problemLabel()->isVisible());
    f.page->findChild<QPushButton *>(QStringLiteral("saveDocumentButton"))->click();
    QTRY_COMPARE(f.page->findChild<QLabel *>(QStringLiteral("quotationEntryError"))->text(),
                 QStringLiteral("\"Tea\", ") + problem);
    // Counted after the error is on screen, when the attempt to save has already been turned down.
    QCOMPARE(f.count("POST", "/quotations"), 0);
}

// A product no longer sold would be refused when the document is converted into a bill: it is
// refused when picked instead, by name, on every kind of document, and its hit says so before.
void QuotationEntryPageTest::anInactiveProductIsRefusedWhenPicked_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("quotation") << QStringLiteral("quotations");
    QTest::newRow("proforma invoice") << QStringLiteral("proforma");
    QTest::newRow("sale order") << QStringLiteral("saleOrders");
}

void QuotationEntryPageTest::anInactiveProductIsRefusedWhenPicked()
{
    QFETCH(QString, kind);
    const QuotationCollection &collection = kind == QLatin1String("proforma") ? QuotationCollection::proformaInvoices()
        : kind == QLatin1String("saleOrders")                                 ? QuotationCollection::saleOrders()
                                                                              : QuotationCollection::quotations();
    EntryFixture f(R"({"quotations":"MANAGE","billing":"MANAGE"})", collection);
    QTest::keyClicks(f.search(), QStringLiteral("o"));
    auto *dropdown = f.page->findChild<KeyboardSearchDropdown *>();
    QTRY_COMPARE(dropdown->visibleRowCount(), 1);
    QStringList hit;
    for (QLabel *label : dropdown->rowWidget(0)->findChildren<QLabel *>())
        hit << label->text();
    // The hit has two labels, the name and the price with the mark; comparing the list fixes their
    // order too.
    QCOMPARE(hit, (QStringList{"Old Tea", "₹50.00 · Inactive"}));
    QTest::keyClick(f.search(), Qt::Key_Return);
    const QString refusal = QStringLiteral("\"Old Tea\" is inactive and cannot be added.");
    // The refusal appears twice, in the status line of the search and in the page's error label,
    // and the cart stays empty.
    QTRY_COMPARE(dropdown->statusLine()->text(), refusal);
    QVERIFY(f.page->controller()->lines().isEmpty());
    QCOMPARE(f.page->findChild<QLabel *>(QStringLiteral("quotationEntryError"))->text(), refusal);
    // A product still sold is taken, and the refusal is past.
    f.add(QStringLiteral("t"), 1);
    // isHidden() is the label's own state, so it does not turn true merely because a parent is not
    // shown.
    QTRY_VERIFY(f.page->findChild<QLabel *>(QStringLiteral("quotationEntryError"))->isHidden());
}

// A quantity the document may not carry says so under its row, and saving names it, unsent.
void QuotationEntryPageTest::quantityBeyondTheLimitsIsNotSaved()
{
    EntryFixture f;
    f.add(QStringLiteral("t"), 1);
    CartRow *row = f.rows().at(0);
    QLineEdit *quantity = row->field(CartRow::Quantity)->lineEdit();
    quantity->selectAll();
    // Typed key by key: 0.000 still has three decimals, and the last digit makes the fourth, which
    // is one too many.
    QTest::keyClicks(quantity, QStringLiteral("0.0001"));
    QCOMPARE(row->problemLabel()->text(), QStringLiteral("Qty: Enter at most three decimals."));
    QVERIFY(row->problemLabel()->isVisible());
    f.page->findChild<QPushButton *>(QStringLiteral("saveDocumentButton"))->click();
    QTRY_COMPARE(f.page->findChild<QLabel *>(QStringLiteral("quotationEntryError"))->text(),
                 QStringLiteral("\"Tea\", Qty: Enter at most three decimals."));
    QCOMPARE(f.count("POST", "/quotations"), 0);

    quantity->selectAll();
    // 2.5 is within the limit, and the row drops its message on the edit itself, without another
    // attempt to save.
    QTest::keyClicks(quantity, QStringLiteral("2.5"));
    QVERIFY(row->problemLabel()->isHidden());
}

void QuotationEntryPageTest::formIsLockedWhileSaving()
{
    EntryFixture f;
    // The handler stops at the gate until the test opens it, which holds the save in progress
    // while the locked fields are checked. It then refuses with 422, so the page stays open and
    // its unlocking can be seen.
    f.server.on("POST", "/quotations", [&f](const httplib::Request &, httplib::Response &res) {
        f.gate.wait();
        res.status = 422;
        res.set_content(R"({"message":"Product not found."})", "application/json");
    });
    f.add(QStringLiteral("t"), 1);
    auto *save = f.page->findChild<QPushButton *>(QStringLiteral("saveDocumentButton"));
    save->click();
    // One waiting handler means the request has reached the server, so the checks below run during
    // the save and not before it.
    QTRY_COMPARE(f.gate.waiting(), 1);
    QVERIFY(!save->isEnabled());
    QVERIFY(!f.search()->isEnabled());
    QVERIFY(!f.page->findChild<QLineEdit *>(QStringLiteral("billDiscountField"))->isEnabled());
    QVERIFY(!f.page->findChild<QPlainTextEdit *>(QStringLiteral("notesField"))->isEnabled());
    QVERIFY(!f.rows().at(0)->removeButton()->isEnabled());
    QVERIFY(!f.rows().at(0)->field(CartRow::Quantity)->isEnabled());
    f.gate.open();
    // The button comes back once the refusal has been dealt with, so the checks after it need no
    // waiting of their own.
    QTRY_VERIFY(save->isEnabled());
    QCOMPARE(f.page->findChild<QLabel *>(QStringLiteral("quotationEntryError"))->text(),
             QStringLiteral("Product not found."));
    // A refused save leaves the cart as it was, ready for another try.
    QCOMPARE(f.page->controller()->lines().size(), 1);
    QVERIFY(f.search()->isEnabled());
}

void QuotationEntryPageTest::savingNeedsManageRights()
{
    // Managing bills does not stand in for managing quotations. Viewing them is still enough to
    // open the page and add a line.
    EntryFixture f(R"({"quotations":"VIEW","billing":"MANAGE"})");
    f.add(QStringLiteral("t"), 1);
    auto *save = f.page->findChild<QPushButton *>(QStringLiteral("saveDocumentButton"));
    QVERIFY(!save->isEnabled());
    save->click();
    // click() does nothing on a disabled button, so save() is also called directly to show that it
    // refuses by itself.
    f.page->save();
    QCOMPARE(f.count("POST", "/quotations"), 0);
}


// Tab goes round the page as it reads, and Shift+Tab the other way: the search, each line's
// fields and its remove button under it, the customer and the discount, the notes, the save
// button, and back to the app bar. Lines added after the page was built keep their place.
void QuotationEntryPageTest::tabGoesRoundInScreenOrder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("forward");
    QTest::newRow("quotation, Tab") << QStringLiteral("quotations") << true;
    QTest::newRow("quotation, Shift+Tab") << QStringLiteral("quotations") << false;
    QTest::newRow("sale order, Tab") << QStringLiteral("saleOrders") << true;
}

void QuotationEntryPageTest::tabGoesRoundInScreenOrder()
{
    QFETCH(QString, kind);
    QFETCH(bool, forward);
    const QuotationCollection &collection =
        kind == QLatin1String("quotations") ? QuotationCollection::quotations() : QuotationCollection::saleOrders();
    EntryFixture f(R"({"quotations":"MANAGE","billing":"MANAGE","customers":"MANAGE"})", collection);
    f.session.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.session.window));
    f.add(QStringLiteral("t"), 1);
    f.add(QStringLiteral("s"), 2);
    QTRY_COMPARE(f.rows().size(), 2);
    QWidget *back = f.page->findChild<QToolButton *>(QStringLiteral("pageBack"));
    // The walk needs a known start that really holds the focus, so the test waits for it before
    // the first Tab.
    back->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(back->hasFocus());
    // "Back" stands at both ends because the round must return to where it began, and so the
    // reversed list serves for Shift+Tab. The product's name in each line's entries tells the
    // fields of the two rows apart.
    QStringList expected{QStringLiteral("Back"),
                         QStringLiteral("Search a product to add"),
                         QStringLiteral("Qty, Tea"),
                         QStringLiteral("Disc %, Tea"),
                         QStringLiteral("Remove, Tea"),
                         QStringLiteral("Qty, Sugar"),
                         QStringLiteral("Disc %, Sugar"),
                         QStringLiteral("Remove, Sugar"),
                         QStringLiteral("Customer (optional)"),
                         QStringLiteral("Discount % (optional)"),
                         QStringLiteral("Notes (optional)"),
                         collection.saveButton,
                         QStringLiteral("Back")};
    if (!forward)
        std::reverse(expected.begin(), expected.end());
    const QStringList round = tabRound(forward);
    QCOMPARE(round, expected);
}

// Tab on a customer the search found picks it and moves on once, to the field after the picker:
// it never skips that field, nor lands on the save button, where a Space meant for a field
// would save the document.
void QuotationEntryPageTest::tabOnAPickedCustomerMovesOnce()
{
    EntryFixture f;
    f.server.onJson("GET", "/customers", 200, R"({"items":[{"id":"c1","name":"Priya Kulkarni"}],"total":1})");
    f.session.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.session.window));
    f.add(QStringLiteral("t"), 1);
    auto *query = f.page->findChild<QLineEdit *>(QStringLiteral("customerQueryField"));
    query->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(query->hasFocus());
    QTest::keyClicks(query, QStringLiteral("Priya"));
    // The picker delays its search by kDebounceMs on the fake clock, so time is moved on by hand
    // after the typing.
    f.session.clock.advance(CustomerPickerField::kDebounceMs);
    auto *picker = f.page->findChild<CustomerPickerField *>();
    QTRY_VERIFY(picker->dropdown()->isListShown() && picker->dropdown()->visibleRowCount() >= 1);
    // Started right before the key press, so that the names it collects belong to this one Tab.
    AccessibilityRecorder heard;
    QTest::keyClick(query, Qt::Key_Tab);
    QTRY_VERIFY(picker->selected());
    QCOMPARE(picker->selected()->name, QStringLiteral("Priya Kulkarni"));
    // Where the focus ends is not enough, since a detour would go unseen; the recorded names must
    // therefore be the discount field alone.
    QCOMPARE(QApplication::focusWidget(), f.page->findChild<QLineEdit *>(QStringLiteral("billDiscountField")));
    QVERIFY2(heard.focusNames() == QStringList{QStringLiteral("Discount % (optional)")}, qPrintable(heard.transcript()));
}

// Back or Escape on a page that holds entries asks before it throws them away, as a bill tab
// does; "Cancel" keeps the page and what it holds, "Discard" leaves. An empty page just goes.
void QuotationEntryPageTest::leavingWithEntriesAsks_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<bool>("discard");
    QTest::newRow("Back, kept") << false << true << false;
    QTest::newRow("Back, discarded") << false << true << true;
    QTest::newRow("Escape, kept") << true << true << false;
    QTest::newRow("Escape, discarded") << true << true << true;
    // With no entries there is no question to answer: discard here only says that the page is
    // expected to close.
    QTest::newRow("Back on an empty page") << false << false << true;
}

void QuotationEntryPageTest::leavingWithEntriesAsks()
{
    QFETCH(bool, byEscape);
    QFETCH(bool, withLine);
    QFETCH(bool, discard);
    EntryFixture f;
    f.session.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.session.window));
    if (withLine)
        f.add(QStringLiteral("t"), 1);
    auto *back = f.page->findChild<QToolButton *>(QStringLiteral("pageBack"));
    if (byEscape) {
        // Escape is sent to the search field while it has the focus, so it has to work from inside
        // a text field too.
        f.search()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(f.search()->hasFocus());
        QTest::keyClick(f.search(), Qt::Key_Escape);
    } else {
        back->click();
    }
    if (withLine) {
        ConfirmDialog *question = nullptr;
        // Until the question opens, the cast gives null and the macro polls on; the assignment
        // inside the condition keeps the dialog once it is found.
        QTRY_VERIFY((question = qobject_cast<ConfirmDialog *>(f.top())));
        QVERIFY(!f.closed->finished);
        bool asked = false;
        // The question may stand in any of the dialog's labels, so one match is enough.
        for (QLabel *label : question->findChildren<QLabel *>())
            asked = asked || label->text() == QStringLiteral("Discard this draft quotation?");
        QVERIFY(asked);
        (discard ? question->confirmButton() : question->cancelButton())->click();
    }
    if (discard) {
        QTRY_VERIFY(f.closed->finished);
        // The result is empty, which sets leaving apart from saving, where it holds the document.
        QVERIFY(!f.closed->value->has_value());
    } else {
        // Waiting for the question to go comes first: while it is still up, the page would be open
        // whatever the answer.
        QTRY_VERIFY(!qobject_cast<ConfirmDialog *>(f.top()));
        QVERIFY(!f.closed->finished);
        QVERIFY(f.page->isVisible());
        QCOMPARE(f.page->controller()->lines().size(), 1);
    }
}

TESSALY_TEST(QuotationEntryPageTest)
