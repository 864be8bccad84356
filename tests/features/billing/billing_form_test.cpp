#include "billing_form_test.h"

#include "bills_session.h"
#include "core/billing/billing_controller.h"
#include "core/billing/billing_draft_store.h"
#include "core/billing/billing_tabs_controller.h"
#include "core/common/number_format.h"
#include "platform/ui/desktop_input_filter.h"
#include "support/accessibility_recorder.h"
#include "support/test_main.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/busy_button.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/keyboard_search_dropdown.h"
#include "ui/widgets/lazy_row_list.h"
#include "ui/widgets/synced_text_field.h"
#include "features/billing/bill_completed_dialog.h"
#include "features/billing/bill_totals_panel.h"
#include "features/billing/billing_form_body.h"
#include "features/billing/billing_screen.h"
#include "features/shared/cart_row.h"
#include "features/billing/quick_add_customer_form.h"
#include "ui/layout/titled_page.h"
#include "features/invoice/invoice_preview_screen.h"
#include "platform/ui/ist_date_picker.h"
#include "platform/ui/ist_time_picker.h"
#include "platform/ui/route_layer.h"
#include "support/accessibility_recorder.h"
#include "support/fake_billing_backend.h"
#include "ui/widgets/spoken_status.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeEdit>
#include <QToolButton>

#include <atomic>
#include <cmath>

namespace {

Bill billWith(double paid, double due, const Json &payments = Json::array())
{
    Json json = billJson("b7", "INV-000007");
    json["grandTotal"] = paid + due;
    json["paidAmount"] = paid;
    json["dueAmount"] = due;
    Json item{{"id", "bi_1"},   {"productId", "p1"},  {"productName", "Tata Salt 1kg"}, {"unitPriceAtSale", 28},
              {"quantity", 2},  {"itemDiscountAmount", 0}, {"lineTotal", 56},         {"cgstPercent", 9},
              {"sgstPercent", 9}, {"igstPercent", 0}, {"cgstAmount", 5.04},           {"sgstAmount", 5.04},
              {"igstAmount", 0}, {"cessPercent", 0},  {"cessAmount", 0}};
    json["items"] = Json::array({item});
    json["payments"] = payments;
    return Bill::fromJson(json);
}

// A member of "org_a" with the given rights, the billing back-end, and a home page from which
// the billing page opens.
struct BillingFormFixture {
    TestServer server;
    FakeBillingBackend backend{server};
    BillsSession session{server};
    QWidget *home = new QWidget;
    std::shared_ptr<TaskOutcome<std::optional<Bill>>> outcome;

    explicit BillingFormFixture(const QByteArray &rights = billingManageRights)
    {
        session.signIn(rights);
        session.show(home);
        session.window.activateWindow();
        (void)QTest::qWaitForWindowActive(&session.window);
    }

    BillingScreen *open(BillingScreenOptions options = {})
    {
        outcome = startTask(openBillingScreen(home, session.store(), std::move(options)));
        BillingScreen *screen = nullptr;
        (void)QTest::qWaitFor([&] {
            screen = session.navigator()->topContent()->findChild<BillingScreen *>();
            return screen && !screen->isShowingSpinner() && screen->form() && !screen->form()->isShowingSpinner()
                   && !screen->controller()->isPreviewLoading();
        });
        return screen;
    }

    BillingFormBody *form() const
    {
        auto *screen = session.navigator()->topContent()->findChild<BillingScreen *>();
        return screen ? screen->form() : nullptr;
    }

    BillingController &controller() const { return *form()->controller(); }

    void settle()
    {
        session.clock.advance(BillingController::sideEffectDelayMs);
        QTRY_VERIFY(!controller().isPreviewLoading());
    }

    void addProduct(int index) { controller().addToCart(Product::fromJson(FakeBillingBackend::products()[size_t(index)])); }

    // Replaces a field's text as typing would.
    static void retype(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(edit, text);
    }

    // The top route's content when it is a T, else a T inside it.
    template <typename T>
    T *top(const QString &name = QString()) const
    {
        QWidget *content = session.navigator()->topContent();
        if (auto *self = qobject_cast<T *>(content); self && (name.isEmpty() || content->objectName() == name))
            return self;
        return content->findChild<T *>(name);
    }
};

// Previews as the fake back-end does, with a 12 % cess on every line under GST and the grand
// total rounded to the rupee, as the real back-end rounds it.
void servePreviewsWithCessRoundedToTheRupee(TestServer &server)
{
    server.on("POST", "/bills/preview", [](const httplib::Request &req, httplib::Response &res) {
        const Json body = Json::parse(req.body);
        Json figures = FakeBillingBackend::price(body);
        const std::string mode = body.value("taxMode", "WITH_GST");
        double cess = 0;
        if (mode != "WITHOUT_GST") {
            for (size_t i = 0; i < figures["items"].size(); ++i) {
                Json &item = figures["items"][i];
                item["cessPercent"] = body["items"][i].value("cessPercentOverride", 12.0);
                item["cessAmount"] = item["lineTotal"].get<double>() * item["cessPercent"].get<double>() / 100;
                cess += item["cessAmount"].get<double>();
            }
        }
        figures["cessAmount"] = cess;
        const double taxes = figures["cgstAmount"].get<double>() + figures["sgstAmount"].get<double>()
                             + figures["igstAmount"].get<double>() + cess;
        const double exact = figures["taxableAmount"].get<double>() + (mode == "WITH_GST" ? taxes : 0);
        figures["grandTotal"] = std::round(exact);
        figures["dueAmount"] = std::round(exact);
        res.set_content(figures.dump(), "application/json");
    });
}

RouteLayer *layerOf(QWidget *content)
{
    for (QWidget *w = content; w; w = w->parentWidget()) {
        if (auto *layer = qobject_cast<RouteLayer *>(w))
            return layer;
    }
    return nullptr;
}

} // namespace

void BillingFormTest::groupsStandSideBySideFrom840()
{
    BillingFormFixture f;
    BillingScreen *screen = f.open();
    BillingFormBody *form = screen->form();
    for (int width : {840, 839, 840}) {
        f.session.window.resize(f.session.window.width() + width - form->width(), 800);
        QTRY_COMPARE(form->width(), width);
        QCOMPARE(form->isSideBySide(), width >= 840);
        if (width >= 840) {
            QTRY_COMPARE(form->rightGroup()->width(), BillingFormBody::rightGroupWidth);
            QTRY_COMPARE(form->rightGroup()->y(), form->leftGroup()->y());
        } else {
            QTRY_VERIFY(form->rightGroup()->y() > form->leftGroup()->y());
        }
    }
}

void BillingFormTest::clearedQuantityIsRefusedAtSubmit()
{
    BillingFormFixture f;
    f.open();
    f.addProduct(1);
    QCOMPARE(f.form()->cartRows()->count(), 1);
    CartRow *row = f.form()->cartRows()->rowAs<CartRow>(0);
    BillingFormFixture::retype(row->field(CartRow::Quantity)->lineEdit(), QString());
    QCOMPARE(f.controller().items().first().quantity, 0.0);
    f.form()->submitButton()->click();
    QTRY_COMPARE(f.form()->errorLabel()->text(),
                 QStringLiteral("Enter a quantity for \"Amul Ghee 1L\", or remove it from the cart."));
    QVERIFY(f.form()->errorLabel()->isVisible());
    QVERIFY(f.backend.bodies("POST", "/bills").isEmpty());
}

// A screen reader hears which line a field or the remove button belongs to, also after the line
// above it goes.
void BillingFormTest::cartFieldsAreNamedWithTheirProduct()
{
    BillingFormFixture f;
    f.open();
    f.addProduct(0);
    f.addProduct(1);
    QCOMPARE(f.form()->cartRows()->count(), 2);
    const auto nameOf = [](QWidget *widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name); };
    const auto checkRow = [&](CartRow *row, const QString &product) {
        const QList<std::pair<CartRow::Field, QString>> fields{
            {CartRow::Quantity, "Qty"}, {CartRow::Price, "Price"}, {CartRow::Discount, "Disc %"},
            {CartRow::Cgst, "CGST %"}, {CartRow::Cess, "Cess %"}};
        for (const auto &[field, label] : fields)
            QCOMPARE(nameOf(row->field(field)->lineEdit()), label + QStringLiteral(", ") + product);
        QCOMPARE(nameOf(row->removeButton()), QStringLiteral("Remove, ") + product);
    };
    const auto productOfRow = [&](int index) {
        return f.controller().items().at(index).productName;
    };
    checkRow(f.form()->cartRows()->rowAs<CartRow>(0), productOfRow(0));
    checkRow(f.form()->cartRows()->rowAs<CartRow>(1), productOfRow(1));
    QVERIFY(productOfRow(0) != productOfRow(1));

    const QString kept = productOfRow(1);
    f.form()->cartRows()->rowAs<CartRow>(0)->removeButton()->click();
    QTRY_COMPARE(f.form()->cartRows()->count(), 1);
    checkRow(f.form()->cartRows()->rowAs<CartRow>(0), kept);
}

// Text that is not a number is refused in every field of a line, as in every amount field: the
// line keeps what it had, the field keeps what was typed, the row says which field it is, and
// "Complete Bill" names the line and sends nothing. Clearing the field mends it.
void BillingFormTest::unreadableFieldsAreRefused_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problem"); // empty: a number, taken
    QTest::newRow("price in letters") << int(CartRow::Price) << "abc" << "Price: Enter a number.";
    QTest::newRow("price with a group separator") << int(CartRow::Price) << "1,000" << "Price: Enter a number.";
    QTest::newRow("price not finite") << int(CartRow::Price) << "inf" << "Price: Enter a number.";
    QTest::newRow("price a number") << int(CartRow::Price) << "599.5" << "";
    // A letter O for a zero.
    QTest::newRow("discount with a letter") << int(CartRow::Discount) << "1O" << "Disc %: Enter a number.";
    QTest::newRow("discount a number") << int(CartRow::Discount) << "10" << "";
    QTest::newRow("CGST in letters") << int(CartRow::Cgst) << "nine" << "CGST %: Enter a number.";
    QTest::newRow("cess in letters") << int(CartRow::Cess) << "x" << "Cess %: Enter a number.";
    QTest::newRow("quantity in letters") << int(CartRow::Quantity) << "two" << "Qty: Enter a number.";
}

void BillingFormTest::unreadableFieldsAreRefused()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, problem);
    BillingFormFixture f;
    f.open();
    f.addProduct(1);
    f.settle();
    const CartLine before = f.controller().items().first();
    CartRow *row = f.form()->cartRows()->rowAs<CartRow>(0);
    QLineEdit *edit = row->field(CartRow::Field(field))->lineEdit();
    // Pasted over what the field held, in one edit.
    edit->setFocus();
    edit->selectAll();
    edit->insert(typed);
    QCOMPARE(row->field(CartRow::Field(field))->text(), typed);
    if (problem.isEmpty()) {
        QVERIFY(row->problemLabel()->isHidden());
        QVERIFY(f.controller().items().first().unreadableFields.isEmpty());
        return;
    }
    const CartLine &after = f.controller().items().first();
    QCOMPARE(after.unitPrice, before.unitPrice);
    QCOMPARE(after.quantity, before.quantity);
    QCOMPARE(after.itemDiscountPercent, before.itemDiscountPercent);
    QCOMPARE(after.cgstPercentOverride, before.cgstPercentOverride);
    QCOMPARE(after.cessPercentOverride, before.cessPercentOverride);
    QCOMPARE(row->problemLabel()->text(), problem);
    QVERIFY(row->problemLabel()->isVisible());
    // Heard on the field it concerns.
    QCOMPARE(edit->accessibleDescription(), QStringLiteral("Enter a number."));
    // Leaving the field keeps the refused text in sight; no preview prices the value kept.
    f.form()->submitButton()->setFocus();
    f.session.clock.advance(BillingController::sideEffectDelayMs);
    QTRY_VERIFY(!f.controller().preview());
    QCOMPARE(row->field(CartRow::Field(field))->text(), typed);
    f.form()->submitButton()->click();
    QTRY_COMPARE(f.form()->errorLabel()->text(), QStringLiteral("\"Amul Ghee 1L\", ") + problem);
    QVERIFY(f.backend.bodies("POST", "/bills").isEmpty());

    edit->selectAll();
    edit->del();
    QVERIFY(row->problemLabel()->isHidden());
    QVERIFY(f.controller().items().first().unreadableFields.isEmpty());
}

// What a line may not send shows under its row as it is typed; while it stands no preview goes
// out (the totals fall back to the estimate) and "Complete Bill" names the line, sending nothing.
void BillingFormTest::fieldsBeyondTheLimitsSendNothing_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problem");
    QTest::newRow("quantity above a million") << int(CartRow::Quantity) << "10000000" << "Qty: Cannot exceed 1000000.";
    QTest::newRow("quantity of four decimals") << int(CartRow::Quantity) << "0.0001" << "Qty: Enter at most three decimals.";
    QTest::newRow("price of three decimals") << int(CartRow::Price) << "12.345" << "Price: Enter at most two decimals.";
    QTest::newRow("price above the limit") << int(CartRow::Price) << "1000000000.01"
                                           << "Price: Cannot exceed ₹1000000000.00.";
    QTest::newRow("price of 0") << int(CartRow::Price) << "0" << "Price: Enter more than 0.";
    QTest::newRow("discount above 100") << int(CartRow::Discount) << "150" << "Disc %: Enter a number from 0 to 100.";
    QTest::newRow("CGST unlike SGST") << int(CartRow::Cgst) << "5" << "GST: CGST and SGST must be equal.";
    QTest::newRow("IGST beside CGST and SGST") << int(CartRow::Igst) << "18"
                                               << "GST: Enter either IGST or CGST and SGST, not both.";
    QTest::newRow("IGST of 500") << int(CartRow::Igst) << "500" << "GST: Enter a number from 0 to 100.";
    QTest::newRow("cess above 100") << int(CartRow::Cess) << "101" << "Cess %: Enter a number from 0 to 100.";
}

void BillingFormTest::fieldsBeyondTheLimitsSendNothing()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, problem);
    BillingFormFixture f;
    f.open();
    f.addProduct(1);
    f.settle();
    QVERIFY(f.controller().preview());
    const int previews = f.backend.previewCount;
    CartRow *row = f.form()->cartRows()->rowAs<CartRow>(0);
    QVERIFY(row->problemLabel()->isHidden());

    BillingFormFixture::retype(row->field(CartRow::Field(field))->lineEdit(), typed);
    QCOMPARE(row->problemLabel()->text(), problem);
    QVERIFY(row->problemLabel()->isVisible());
    f.session.clock.advance(BillingController::sideEffectDelayMs);
    QTRY_VERIFY(!f.controller().preview());
    QCOMPARE(int(f.backend.previewCount), previews);

    f.form()->submitButton()->click();
    QTRY_COMPARE(f.form()->errorLabel()->text(), QStringLiteral("\"Amul Ghee 1L\", ") + problem);
    QCOMPARE(int(f.backend.previewCount), previews);
    QVERIFY(f.backend.bodies("POST", "/bills").isEmpty());
}

// "Amount paid now" follows every new total while it is automatic; a typed amount above the total
// shows why at the field, in the form's own words even once the back-end refuses it too (one
// refusal, said once), and the bill's figures stay.
void BillingFormTest::amountFieldFollowsTheTotalAndShowsARefusal()
{
    BillingFormFixture f;
    f.open();
    f.addProduct(1);
    CartRow *row = f.form()->cartRows()->rowAs<CartRow>(0);
    BillingFormFixture::retype(row->field(CartRow::Quantity)->lineEdit(), QStringLiteral("3"));
    f.settle();
    QComboBox *account = f.form()->accountChoice();
    const int cash = account->findData(QStringLiteral("acc_cash"));
    account->setCurrentIndex(cash);
    Q_EMIT account->activated(cash);
    AppTextField *amount = f.form()->amountField();
    QCOMPARE(amount->text(), QStringLiteral("2194.80"));

    BillingFormFixture::retype(row->field(CartRow::Quantity)->lineEdit(), QStringLiteral("2"));
    f.settle();
    QCOMPARE(amount->text(), QStringLiteral("1463.20"));
    QCOMPARE(amount->errorText(), QString());

    BillingFormFixture::retype(amount->lineEdit(), QStringLiteral("1000"));
    f.settle();
    BillingFormFixture::retype(row->field(CartRow::Quantity)->lineEdit(), QStringLiteral("1"));
    f.settle();
    QCOMPARE(amount->text(), QStringLiteral("1000"));
    QCOMPARE(amount->errorText(), QStringLiteral("This is more than the grand total."));
    QVERIFY(f.form()->totals()->rowTexts().contains(QStringLiteral("Grand total: ₹731.60")));
    QVERIFY(f.form()->totals()->estimateText().isEmpty());
}

void BillingFormTest::totalsColumnAddsUp_data()
{
    QTest::addColumn<int>("product");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("rounded down: a round-off line") << 0 << "WITH_GST"
        << QStringList{"Subtotal: ₹28.00", "Taxable amount: ₹28.00", "CGST: ₹2.52", "SGST: ₹2.52", "Cess: ₹3.36",
                       "Round off: ₹-0.40", "Grand total: ₹36.00", "Due: ₹36.00"};
    QTest::newRow("adds up: no round-off line") << 1 << "WITH_GST"
        << QStringList{"Subtotal: ₹620.00", "Taxable amount: ₹620.00", "CGST: ₹55.80", "SGST: ₹55.80",
                       "Cess: ₹74.40", "Grand total: ₹806.00", "Due: ₹806.00"};
    // The buyer pays reverse-charge taxes to the government: the total is the taxable amount.
    QTest::newRow("reverse charge") << 0 << "REVERSE_GST"
        << QStringList{"Subtotal: ₹28.00", "Taxable amount: ₹28.00", "CGST: ₹2.52", "SGST: ₹2.52", "Cess: ₹3.36",
                       "Grand total: ₹28.00", "Due: ₹28.00"};
}

void BillingFormTest::totalsColumnAddsUp()
{
    QFETCH(int, product);
    QFETCH(QString, mode);
    QFETCH(QStringList, rows);
    BillingFormFixture f;
    servePreviewsWithCessRoundedToTheRupee(f.server);
    f.open();
    f.addProduct(product);
    if (mode == QLatin1String("REVERSE_GST"))
        f.controller().setTaxMode(BillTaxMode::reverseGst);
    f.settle();
    QCOMPARE(f.form()->totals()->rowTexts(), rows);
}

void BillingFormTest::cessFieldHintsTheRateInForce()
{
    BillingFormFixture f;
    servePreviewsWithCessRoundedToTheRupee(f.server);
    f.open();
    f.addProduct(0);
    QLineEdit *cess = f.form()->cartRows()->rowAs<CartRow>(0)->field(CartRow::Cess)->lineEdit();
    QVERIFY(cess->placeholderText().isEmpty());
    f.settle();
    QCOMPARE(cess->text(), QString());
    QCOMPARE(cess->placeholderText(), QStringLiteral("12.0"));
    BillingFormFixture::retype(cess, QStringLiteral("5"));
    f.settle();
    QCOMPARE(f.controller().items().first().cessPercentOverride, 5.0);
    QVERIFY(cess->placeholderText().isEmpty());
    QVERIFY(f.form()->totals()->rowTexts().contains(QStringLiteral("Cess: ₹1.40")));
}

// A cart longer than the view: the rows out of sight come in as the view scrolls or the focus
// moves down to them, and behave as the first ones do.
void BillingFormTest::longCartRowsComeInAsTheyAreReached()
{
    BillingFormFixture f;
    f.open();
    constexpr int lines = 40;
    for (int i = 0; i < lines; ++i) {
        Json json = FakeBillingBackend::products()[0];
        json["id"] = "lp" + std::to_string(i);
        json["name"] = "Line " + std::to_string(i);
        f.controller().addToCart(Product::fromJson(json));
    }
    LazyRowList *rows = f.form()->cartRows();
    QCOMPARE(rows->count(), lines);
    QTRY_VERIFY(rows->height() > 0);
    const int built = rows->builtCount();
    QVERIFY2(built > 0 && built < lines, qPrintable(QString::number(built)));

    // Tab goes from the product search into the rows (a row's remove button, on its title line,
    // then its fields), and on from the last built row's last field into the next row, built as
    // the focus came near it; Shift+Tab goes back.
    const auto tab = [](Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
    };
    auto *search = f.form()->findChild<QLineEdit *>(QStringLiteral("productSearchField"));
    search->setFocus();
    QTRY_VERIFY(search->hasFocus());
    tab();
    QCOMPARE(QApplication::focusWidget(), rows->rowAs<CartRow>(0)->removeButton());
    tab();
    QCOMPARE(QApplication::focusWidget(), rows->rowAs<CartRow>(0)->field(CartRow::Quantity)->lineEdit());
    rows->rowAs<CartRow>(built - 1)->field(CartRow::Cess)->lineEdit()->setFocus();
    QCOMPARE(rows->builtCount(), built + 1);
    tab();
    QCOMPARE(QApplication::focusWidget(), rows->rowAs<CartRow>(built)->removeButton());
    tab();
    QCOMPARE(QApplication::focusWidget(), rows->rowAs<CartRow>(built)->field(CartRow::Quantity)->lineEdit());
    tab(Qt::ShiftModifier);
    tab(Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), rows->rowAs<CartRow>(built - 1)->field(CartRow::Cess)->lineEdit());

    // Scrolled to the end, every row is there; the last one shows and edits its own line.
    QScrollBar *bar = f.form()->findChild<QScrollArea *>(QStringLiteral("billingFormScroll"))->verticalScrollBar();
    bar->setValue(bar->maximum());
    QTRY_COMPARE(rows->builtCount(), lines);
    CartRow *last = rows->rowAs<CartRow>(lines - 1);
    QTRY_VERIFY(!last->visibleRegion().isEmpty());
    QCOMPARE(last->findChild<QLabel *>(QStringLiteral("cartRowName"))->text(), QStringLiteral("Line 39"));
    BillingFormFixture::retype(last->field(CartRow::Quantity)->lineEdit(), QStringLiteral("3"));
    QCOMPARE(f.controller().items()[lines - 1].quantity, 3.0);
    QCOMPARE(f.controller().items()[lines - 2].quantity, 1.0);
    QCOMPARE(last->amountLabel()->text(), QStringLiteral("₹84.00"));
}

namespace {

// Adds lines named "<prefix> 0", "<prefix> 1" ... with product ids of their own.
void addNamedCartLines(BillingController &controller, const std::string &prefix, int count)
{
    for (int i = 0; i < count; ++i) {
        Json json = FakeBillingBackend::products()[0];
        json["id"] = prefix + "_" + std::to_string(i);
        json["name"] = prefix + " " + std::to_string(i);
        controller.addToCart(Product::fromJson(json));
    }
}

} // namespace

// A row that grows (its line's problem shows under its fields) pushes the rows below it and the
// list's end down; they come back up when it shrinks again.
void BillingFormTest::rowsBelowFollowARowThatGrows()
{
    BillingFormFixture f;
    f.open();
    addNamedCartLines(f.controller(), "Grow", 3);
    LazyRowList *rows = f.form()->cartRows();
    CartRow *first = rows->rowAs<CartRow>(0);
    CartRow *second = rows->rowAs<CartRow>(1);
    QTRY_VERIFY(first->height() > 0 && second->y() > first->y());
    QTRY_COMPARE(rows->height(), rows->rowAs<CartRow>(2)->geometry().bottom() + 1);
    const int height = first->height();
    const int below = second->y();
    const int listHeight = rows->height();

    QLineEdit *discount = first->field(CartRow::Discount)->lineEdit();
    BillingFormFixture::retype(discount, QStringLiteral("150"));
    QVERIFY(first->problemLabel()->isVisibleTo(first));
    QTRY_VERIFY(first->height() > height);
    const int grown = first->height() - height;
    QTRY_COMPARE(second->y(), below + grown);
    QTRY_COMPARE(rows->height(), listHeight + grown);

    BillingFormFixture::retype(discount, QStringLiteral("10"));
    QTRY_COMPARE(first->height(), height);
    QTRY_COMPARE(second->y(), below);
    QTRY_COMPARE(rows->height(), listHeight);
}

// Scrolled past the rows built so far, the rows the view shows are there at once; the screen below
// them is built afterwards, while the form waits for the user.
void BillingFormTest::scrolledCartShowsItsViewAtOnceAndTheScreenBelowLater()
{
    BillingFormFixture f;
    f.open();
    constexpr int lines = 80;
    addNamedCartLines(f.controller(), "Far", lines);
    LazyRowList *rows = f.form()->cartRows();
    auto *scroll = f.form()->findChild<QScrollArea *>(QStringLiteral("billingFormScroll"));
    QWidget *viewport = scroll->viewport();
    QTRY_VERIFY(rows->height() > 0);
    // The bottom of the last built row, from the view's top edge.
    const auto builtBottom = [&] {
        QWidget *last = rows->row(rows->builtCount() - 1);
        return last->mapTo(viewport, QPoint(0, last->height())).y();
    };
    QTRY_VERIFY(builtBottom() >= 2 * viewport->height());
    const int built = rows->builtCount();

    QScrollBar *bar = scroll->verticalScrollBar();
    bar->setValue(bar->value() + builtBottom());
    QVERIFY(rows->builtCount() > built);
    QVERIFY(builtBottom() >= viewport->height());
    QVERIFY2(builtBottom() < 2 * viewport->height(), qPrintable(QString::number(builtBottom())));
    QTRY_VERIFY(builtBottom() >= 2 * viewport->height());
    QVERIFY(rows->builtCount() < lines);
    CartRow *shown = rows->rowAs<CartRow>(rows->builtCount() - 1);
    QCOMPARE(shown->findChild<QLabel *>(QStringLiteral("cartRowName"))->text(),
             QStringLiteral("Far %1").arg(rows->builtCount() - 1));
}

// At the window sizes of a shop's PC, with a cart longer than the view scrolled to its end, the
// totals, the error line and "Complete Bill" are inside the window, and so is a barcode's message.
void BillingFormTest::actionAndMessagesStayInView_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1280×800") << QSize(1280, 800);
    QTest::newRow("1366×768") << QSize(1366, 768);
}

void BillingFormTest::actionAndMessagesStayInView()
{
    QFETCH(QSize, window);
    BillingFormFixture f;
    f.session.window.resize(window);
    f.open();
    for (int i = 0; i < 30; ++i) {
        Json json = FakeBillingBackend::products()[0];
        json["id"] = "vp" + std::to_string(i);
        json["name"] = "Line " + std::to_string(i);
        f.controller().addToCart(Product::fromJson(json));
    }
    f.settle();
    QTRY_VERIFY(f.form()->isSideBySide());
    QScrollBar *bar = f.form()->findChild<QScrollArea *>(QStringLiteral("billingFormScroll"))->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    QLineEdit *barcode = f.form()->barcodeField();
    barcode->setFocus();
    QTest::keyClicks(barcode, QStringLiteral("0000"));
    QTest::keyClick(barcode, Qt::Key_Return);
    QTRY_COMPARE(f.form()->errorLabel()->text(), QStringLiteral("No product found for this barcode."));

    const QRect inside = f.session.window.rect();
    for (QWidget *shown : std::initializer_list<QWidget *>{f.form()->totals(), f.form()->errorLabel(),
                                                           f.form()->submitButton()}) {
        QTRY_VERIFY(shown->isVisible());
        const QRect at(shown->mapTo(&f.session.window, QPoint(0, 0)), shown->size());
        QVERIFY2(inside.contains(at), qPrintable(shown->objectName() + QStringLiteral(" at %1,%2 %3×%4")
                                                     .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())));
        QCOMPARE(shown->visibleRegion().boundingRect(), shown->rect());
    }
    QVERIFY(f.form()->totals()->rowTexts().contains(QStringLiteral("Grand total: ₹991.20")));
}

// Where the focus goes after each step of billing by keyboard.
void BillingFormTest::keyboardPathsThroughTheForm_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    // A line reads from its title row, where its Remove stands, down to its fields.
    QTest::newRow("Tab from the product search reaches the first line's Remove")
        << "product search" << "" << int(Qt::Key_Tab) << "remove";
    QTest::newRow("Tab from a line's Remove reaches its quantity") << "remove" << "" << int(Qt::Key_Tab) << "quantity";
    QTest::newRow("Shift+Tab from a line's quantity comes back to its Remove")
        << "quantity" << "" << int(Qt::Key_Backtab) << "remove";
    QTest::newRow("picking a customer goes on to the product search")
        << "customer search" << "Asha" << int(Qt::Key_Return) << "product search";
    QTest::newRow("an unknown barcode keeps the barcode field") << "barcode" << "0000" << int(Qt::Key_Return)
                                                               << "barcode";
    // The totals are read before the bill is completed.
    QTest::newRow("Tab from the notes reaches the totals") << "notes" << "" << int(Qt::Key_Tab) << "totals";
    QTest::newRow("Tab from the totals reaches Complete Bill") << "totals" << "" << int(Qt::Key_Tab) << "submit";
    // A scanner types into the barcode field, so it stays on the way there and back.
    QTest::newRow("Tab from the barcode reaches the product search")
        << "barcode" << "" << int(Qt::Key_Tab) << "product search";
    QTest::newRow("Shift+Tab from the product search comes back to the barcode")
        << "product search" << "" << int(Qt::Key_Backtab) << "barcode";
}

void BillingFormTest::keyboardPathsThroughTheForm()
{
    QFETCH(QString, from);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, to);
    BillingFormFixture f;
    f.session.window.resize(1280, 800);
    f.open();
    f.addProduct(0);
    f.settle();
    QTRY_VERIFY(f.form()->isSideBySide());
    BillingFormBody *form = f.form();
    CartRow *row = form->cartRows()->rowAs<CartRow>(0);
    const QHash<QString, QWidget *> widgets{
        {QStringLiteral("product search"), form->productSearch()->field()},
        {QStringLiteral("customer search"), form->customerSearch()->field()},
        {QStringLiteral("barcode"), form->barcodeField()},
        {QStringLiteral("quantity"), row->field(CartRow::Quantity)->lineEdit()},
        {QStringLiteral("cess"), row->field(CartRow::Cess)->lineEdit()},
        {QStringLiteral("remove"), row->removeButton()},
        {QStringLiteral("notes"), form->findChild<QWidget *>(QStringLiteral("notesField"))},
        {QStringLiteral("totals"), form->totals()},
        {QStringLiteral("submit"), form->submitButton()},
    };
    QWidget *start = widgets.value(from);
    start->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(start->hasFocus());
    if (!typed.isEmpty()) {
        QTest::keyClicks(start, typed);
        if (from == QLatin1String("customer search"))
            QTRY_VERIFY(form->customerSearch()->isListShown() && form->customerSearch()->rowCount() == 2);
    }
    QTest::keyClick(start, Qt::Key(key));
    if (from == QLatin1String("barcode") && key == Qt::Key_Return)
        QTRY_COMPARE(form->errorLabel()->text(), QStringLiteral("No product found for this barcode."));
    if (from == QLatin1String("customer search"))
        QTRY_COMPARE(f.controller().customer()->name, QStringLiteral("Asha Traders"));
    QTRY_COMPARE(QApplication::focusWidget(), widgets.value(to));
}

// Back while a cart field has the focus and nothing beneath the page takes it: the field keeps
// the focus until the rows are deleted, so the focus moves while the list itself is half gone.
// The page goes cleanly and the draft keeps what was typed.
void BillingFormTest::closingThePageFromAFocusedCartField()
{
    BillingFormFixture f;
    f.open();
    // The form's own first focus comes before the typing.
    QTRY_VERIFY(f.form()->findChild<QLineEdit *>(QStringLiteral("barcodeField"))->hasFocus());
    f.addProduct(1);
    const QString tabId = f.form()->objectName();
    QLineEdit *quantity = f.form()->cartRows()->rowAs<CartRow>(0)->field(CartRow::Quantity)->lineEdit();
    BillingFormFixture::retype(quantity, QStringLiteral("3"));
    QTRY_VERIFY(quantity->hasFocus());

    QPointer<LazyRowList> rows = f.form()->cartRows();
    bool focusedAsTheRowsWent = false;
    const QObject watcher;
    QObject::connect(rows, &QObject::destroyed, &watcher,
                     [&] { focusedAsTheRowsWent = QApplication::focusWidget() == quantity; });
    f.session.navigator()->topContent()->findChild<QToolButton *>(QStringLiteral("pageBack"))->click();
    QTRY_VERIFY(!rows);
    QVERIFY(focusedAsTheRowsWent);
    QTRY_VERIFY(f.outcome->finished);
    QCOMPARE(f.session.navigator()->routeCount(), 1);

    const BillingDraftStore drafts(f.session.preferences, QStringLiteral("org_a"));
    const std::optional<Json> draft = drafts.load(f.session.auth, tabId);
    QVERIFY(draft);
    QVERIFY(draft->at("items").at(0).at("quantity") == 3);
}

void BillingFormTest::barcodeEnterKeepsTheFocus()
{
    BillingFormFixture f;
    f.open();
    QLineEdit *barcode = f.form()->barcodeField();
    QTRY_VERIFY(barcode->hasFocus());
    f.server.clearRequests();
    QTest::keyClick(barcode, Qt::Key_Return);
    QVERIFY(barcode->hasFocus());
    QCOMPARE(f.server.requestCount(), 0);

    QTest::keyClicks(barcode, QStringLiteral("0000"));
    QTest::keyClick(barcode, Qt::Key_Return);
    QTRY_COMPARE(f.form()->errorLabel()->text(), QStringLiteral("No product found for this barcode."));
    QVERIFY(barcode->hasFocus());

    QTest::keyClicks(barcode, QStringLiteral("8903"));
    QTest::keyClick(barcode, Qt::Key_Return);
    QVERIFY(barcode->text().isEmpty());
    QVERIFY(barcode->hasFocus());
    QTRY_COMPARE(f.form()->cartRows()->count(), 1);
    QCOMPARE(f.controller().items().first().productName, QStringLiteral("Parle-G 800g"));
    // The code that was not found is past once an item came in.
    QTRY_COMPARE(f.form()->errorLabel()->text(), QString());
}

// At 1280×800 the product hits show under the search field, not in a list of no height, and a
// click on one adds it.
void BillingFormTest::productHitsShowAndAClickAddsOne()
{
    BillingFormFixture f;
    f.session.window.resize(1280, 800);
    f.open();
    auto *dropdown = f.form()->findChild<QLineEdit *>(QStringLiteral("productSearchField"))->parentWidget();
    auto *search = qobject_cast<KeyboardSearchDropdown *>(dropdown);
    QVERIFY(search);
    QTest::keyClicks(search->field(), QStringLiteral("a"));
    QTRY_COMPARE(search->visibleRowCount(), 2);
    QVERIFY(search->rowWidget(1)->height() >= 24);
    QTest::mouseClick(search->rowWidget(1), Qt::LeftButton);
    QTRY_COMPARE(f.form()->cartRows()->count(), 1);
    QCOMPARE(f.controller().items().first().productName, QStringLiteral("Parle-G 800g"));
}

// A bill by keyboard, heard: the customer search's results and the row Return picks, Down to the
// next, the customer chosen; the product found and added, a product name nothing has (said with
// where to add one), and a line added by its barcode. Each pick is said after the focus moved.
void BillingFormTest::keyboardPicksAreHeard()
{
    BillingFormFixture f;
    f.open();
    KeyboardSearchDropdown *customers = f.form()->customerSearch();
    KeyboardSearchDropdown *products = f.form()->productSearch();
    // The form opens in the barcode field; the bill starts at its customer.
    QTRY_VERIFY(f.form()->barcodeField()->hasFocus());
    customers->field()->setFocus();
    QTRY_VERIFY(customers->field()->hasFocus());
    AccessibilityRecorder recorder;
    const QString productField = QStringLiteral("focus: Search a product to add");

    QTest::keyClicks(customers->field(), QStringLiteral("a"));
    f.session.clock.advance(KeyboardSearchDropdown::kSettleMs);
    const QStringList customersFound{QStringLiteral("shown: 2 results"),
                                     QStringLiteral("focus: Asha Traders, 9822011001")};
    QTRY_COMPARE(recorder.spoken(), customersFound);
    recorder.clear();
    QTest::keyClick(customers->field(), Qt::Key_Down);
    QCOMPARE(recorder.spoken(), QStringList{QStringLiteral("focus: Meena Stores")});
    recorder.clear();
    QTest::keyClick(customers->field(), Qt::Key_Return);
    QCOMPARE(f.controller().customer()->name, QStringLiteral("Meena Stores"));
    const QStringList customerChosen{productField, QStringLiteral("shown: Customer: Meena Stores")};
    QTRY_COMPARE(recorder.spoken(), customerChosen);

    recorder.clear();
    QTest::keyClicks(products->field(), QStringLiteral("Parle"));
    f.session.clock.advance(KeyboardSearchDropdown::kSettleMs);
    const QStringList productFound{QStringLiteral("shown: 1 result"),
                                   QStringLiteral("focus: Parle-G 800g, ₹95.00 · low stock")};
    QTRY_COMPARE(recorder.spoken(), productFound);
    recorder.clear();
    QTest::keyClick(products->field(), Qt::Key_Return);
    const QStringList productAdded{productField, QStringLiteral("shown: Added Parle-G 800g.")};
    QTRY_COMPARE(recorder.spoken(), productAdded);
    QCOMPARE(f.controller().items().size(), 1);

    recorder.clear();
    QTest::keyClicks(products->field(), QStringLiteral("Masala chai"));
    f.session.clock.advance(KeyboardSearchDropdown::kSettleMs);
    const QString noProduct = QStringLiteral("No product named \"Masala chai\". Add one in Products → Add product.");
    QTRY_COMPARE(recorder.spoken(), QStringList{QStringLiteral("shown: ") + noProduct});
    QCOMPARE(products->statusLine()->text(), noProduct);
    QVERIFY(products->statusLine()->isVisible());

    products->field()->clear();
    QLineEdit *barcode = f.form()->barcodeField();
    barcode->setFocus();
    QTRY_VERIFY(barcode->hasFocus());
    recorder.clear();
    QTest::keyClicks(barcode, QStringLiteral("8901"));
    QTest::keyClick(barcode, Qt::Key_Return);
    QTRY_COMPARE(recorder.spoken(), QStringList{QStringLiteral("shown: Added Tata Salt 1kg.")});
    QCOMPARE(f.controller().items().size(), 2);
    QVERIFY2(recorder.suspects().isEmpty(), qPrintable(recorder.transcript()));
}

void BillingFormTest::customerWithoutMatchesOffersOnlyTheFooter()
{
    BillingFormFixture f;
    f.open();
    KeyboardSearchDropdown *search = f.form()->customerSearch();
    QTest::keyClicks(search->field(), QStringLiteral("Zed"));
    QTRY_VERIFY(!f.controller().isSearchingCustomers());
    QTRY_VERIFY(search->isListShown());
    QCOMPARE(search->rowCount(), 1);
    QTRY_COMPARE(search->visibleRowCount(), 1);
    QCOMPARE(search->rowWidget(0)->findChild<QLabel *>(QStringLiteral("customerFooterLabel"))->text(),
             QStringLiteral("Add \"Zed\" as a new customer"));
    // Picking it opens the quick-add form with the name.
    QTest::keyClick(search->field(), Qt::Key_Return);
    QTRY_VERIFY(f.form()->quickAddForm()->isVisible());
    QCOMPARE(f.form()->quickAddForm()->nameField()->text(), QStringLiteral("Zed"));
    QVERIFY(!search->isListShown());
}

void BillingFormTest::customersFollowTheirOwnRights_data()
{
    QTest::addColumn<QByteArray>("rights");
    QTest::addColumn<bool>("searches");
    QTest::addColumn<bool>("adds");
    QTest::newRow("manages customers") << billingManageRights << true << true;
    QTest::newRow("views customers") << QByteArray(R"({"billing":"MANAGE","customers":"VIEW"})") << true << false;
    QTest::newRow("no customers") << QByteArray(R"({"billing":"MANAGE"})") << false << false;
}

// The customers are their own module's: a member who bills without view rights on them gets a
// walk-in bill and a line saying so, and no customer is searched; adding one is offered only to a
// member who manages them.
void BillingFormTest::customersFollowTheirOwnRights()
{
    QFETCH(QByteArray, rights);
    QFETCH(bool, searches);
    QFETCH(bool, adds);
    BillingFormFixture f(rights);
    f.open();
    KeyboardSearchDropdown *search = f.form()->customerSearch();
    auto *note = f.form()->findChild<QLabel *>(QStringLiteral("customersClosedNote"));
    QCOMPARE(search->isVisibleTo(f.form()), searches);
    QCOMPARE(note->isVisibleTo(f.form()), !searches);
    QCOMPARE(note->text(), QStringLiteral("Your access does not include Customers, so this bill is for a walk-in "
                                          "customer."));
    f.controller().searchCustomers(QStringLiteral("Zed"));
    QTRY_VERIFY(!f.controller().isSearchingCustomers());
    QCOMPARE(f.session.targets("GET", "/customers").size(), searches ? 1 : 0);
    if (searches) {
        QTest::keyClicks(search->field(), QStringLiteral("Zed"));
        QTRY_VERIFY(!f.controller().isSearchingCustomers());
        QCOMPARE(search->rowCount(), adds ? 1 : 0);
    }
}

// A customer added from the search by keyboard: the add row opens the form on its name, and Save
// hands the focus to the product search once, before the form goes, then says who was saved.
// Nothing of the hidden form is heard.
void BillingFormTest::quickAddedCustomerIsHeardFromTheProductSearch()
{
    BillingFormFixture f;
    f.open();
    KeyboardSearchDropdown *search = f.form()->customerSearch();
    QuickAddCustomerForm *quickAdd = f.form()->quickAddForm();
    search->field()->setFocus();
    QTRY_VERIFY(search->field()->hasFocus());
    QTest::keyClicks(search->field(), QStringLiteral("Zed"));
    QTRY_VERIFY(search->isListShown());
    QTest::keyClick(search->field(), Qt::Key_Return);
    QTRY_VERIFY(quickAdd->nameField()->lineEdit()->hasFocus());
    QTest::keyClicks(quickAdd->gstinField()->lineEdit(), QStringLiteral("27AAPFU0939F1ZV"));
    quickAdd->saveButton()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(quickAdd->saveButton()->hasFocus());

    AccessibilityRecorder recorder;
    QTest::keyClick(quickAdd->saveButton(), Qt::Key_Space);
    QTRY_VERIFY(f.controller().customer().has_value());
    QCOMPARE(f.controller().customer()->name, QStringLiteral("Zed"));
    const QStringList saved{QStringLiteral("focus: Search a product to add"),
                            QStringLiteral("shown: New customer saved: Zed")};
    QTRY_COMPARE(recorder.spoken(), saved);
    QVERIFY(f.form()->productSearch()->field()->hasFocus());
    QVERIFY(!quickAdd->isVisible());
    for (const HeardEvent &event : recorder.events(QAccessible::NameChanged))
        QVERIFY2(event.object != quickAdd->saveButton(), qPrintable(recorder.transcript()));
    QVERIFY2(recorder.suspects().isEmpty(), qPrintable(recorder.transcript()));
}

// The back-end's refusal of the bill as it stands (a line without the HSN code a registered
// customer's bill needs) shows as soon as the preview meets it, before Complete Bill is pressed;
// a press sends nothing, and a bill it takes clears the refusal.
void BillingFormTest::refusedBillShowsBeforeItIsCompleted()
{
    BillingFormFixture f;
    const std::string refusal = "Tata Salt 1kg has no HSN code. A bill to a customer with a GSTIN needs an HSN code "
                                "of at least 4 digits on every line: add it to the product in Products, or bill "
                                "without the customer.";
    f.server.on("POST", "/bills/preview", [refusal](const httplib::Request &req, httplib::Response &res) {
        const Json body = Json::parse(req.body);
        if (body.value("customerId", "") == "cus_27") {
            res.status = 422;
            res.set_content(Json{{"message", refusal}}.dump(), "application/json");
            return;
        }
        res.set_content(FakeBillingBackend::price(body).dump(), "application/json");
    });
    f.open();
    f.addProduct(0);
    f.settle();
    auto *error = f.form()->findChild<QLabel *>(QStringLiteral("billingError"));
    QVERIFY(!error->isVisibleTo(f.form()));

    f.controller().selectCustomer(
        Customer{QStringLiteral("cus_27"), QStringLiteral("Asha Traders"), std::nullopt, std::nullopt,
                 QStringLiteral("27AAPFA1234C1ZV")});
    f.settle();
    QTRY_COMPARE(error->text().toStdString(), refusal);
    QVERIFY(error->isVisibleTo(f.form()));
    f.form()->submitButton()->click();
    QTRY_VERIFY(!f.controller().isBusy());
    QCOMPARE(error->text().toStdString(), refusal);
    QVERIFY(f.backend.bodies("POST", "/bills").isEmpty());

    f.controller().selectCustomer(Customer{QStringLiteral("cus_29"), QStringLiteral("Meena Stores")});
    f.settle();
    QTRY_VERIFY(f.controller().preview());
    QVERIFY(!f.controller().billRefusal());
}

// The quick-add box checks a GSTIN before it sends anything and sends it in capitals.
void BillingFormTest::quickAddChecksTheGstin()
{
    BillingFormFixture f;
    f.open();
    f.form()->quickAddForm()->show();
    QuickAddCustomerForm *quickAdd = f.form()->quickAddForm();
    quickAdd->nameField()->setText(QStringLiteral("Zed Traders"));
    quickAdd->gstinField()->setText(QStringLiteral("27AAPFU0939F1ZW"));
    quickAdd->saveButton()->click();
    QTRY_COMPARE(quickAdd->findChild<QLabel *>(QStringLiteral("quickAddError"))->text(),
                 QStringLiteral("GSTIN check character (the last) does not match the rest: look for a typing mistake."));
    QVERIFY(f.backend.bodies("POST", "/customers").isEmpty());
    quickAdd->gstinField()->setText(QStringLiteral("27aapfu0939f1zv"));
    quickAdd->saveButton()->click();
    QTRY_COMPARE(f.backend.bodies("POST", "/customers").size(), 1);
    QVERIFY(f.backend.bodies("POST", "/customers").first()["gstin"] == "27AAPFU0939F1ZV");
}

void BillingFormTest::completingShowsTheDialogThenTheInvoice()
{
    BillingFormFixture f;
    BillingScreen *screen = f.open();
    QCOMPARE(screen->page()->title(), QStringLiteral("Create Bill"));
    BillingDraftStore drafts(f.session.preferences, QStringLiteral("org_a"));
    const DraftTabIndex index = drafts.loadIndex(f.session.auth);
    QCOMPARE(index.tabIds.size(), 1);

    QLineEdit *barcode = f.form()->barcodeField();
    QTest::keyClicks(barcode, QStringLiteral("8901"));
    QTest::keyClick(barcode, Qt::Key_Return);
    QTRY_COMPARE(f.controller().items().size(), 1);
    f.session.clock.advance(BillingController::sideEffectDelayMs);
    QTRY_VERIFY(f.controller().preview());
    // No account is chosen: the page says so, and a walk-in bill that leaves a due asks first.
    const QString total = formatMoney(f.controller().preview()->grandTotal);
    QCOMPARE(f.form()->findChild<QLabel *>(QStringLiteral("paymentSummary"))->text(),
             QStringLiteral("No payment recorded: %1 stays due.").arg(total));
    f.form()->submitButton()->click();
    QTRY_VERIFY(f.top<QLabel>(QStringLiteral("dialogTitle")));
    QCOMPARE(f.top<QLabel>(QStringLiteral("dialogTitle"))->text(),
             QStringLiteral("Save a walk-in bill with %1 due?").arg(total));
    f.top<ConfirmDialog>()->cancelButton()->click();
    QTRY_VERIFY(!f.top<QLabel>(QStringLiteral("dialogTitle")));
    QVERIFY(f.backend.bodies("POST", "/bills").isEmpty());
    f.form()->submitButton()->click();
    QTRY_VERIFY(f.top<QPushButton>(QStringLiteral("confirmButton")));
    // The question opens on its answer: Return gives it.
    QCOMPARE(QApplication::focusWidget(), f.top<QPushButton>(QStringLiteral("confirmButton")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(f.top<BillCompletedDialog>());
    QCOMPARE(QApplication::focusWidget(), f.top<QPushButton>(QStringLiteral("completedViewInvoiceButton")));
    QCOMPARE(f.top<QLabel>(QStringLiteral("completedInvoiceNumber"))->text(), QStringLiteral("Invoice INV-000042"));
    f.top<QPushButton>(QStringLiteral("completedViewInvoiceButton"))->click();
    QTRY_VERIFY(qobject_cast<InvoicePreviewScreen *>(f.session.navigator()->topContent()));
    // The invoice stands over the billing page, where the completed bill's tab is already gone
    // and a fresh one has taken its place.
    QCOMPARE(f.session.navigator()->routeCount(), 3);
    QVERIFY(!f.outcome->finished);
    QTRY_VERIFY(screen->tabs()->activeTab() && screen->tabs()->activeTab()->id != index.tabIds.first());
    QCOMPARE(screen->tabs()->tabs().size(), 1);
    const QString fresh = screen->tabs()->tabs().first().id;
    QCOMPARE(drafts.loadIndex(f.session.auth), (DraftTabIndex{{fresh}, fresh}));
    QVERIFY(!drafts.load(f.session.auth, index.tabIds.first()));
}

// The back-end made the bill but its reply was cut off. The key went into the draft before the bill
// was sent (so it outlives a restart), and the bill sent again is the same bill to the back-end.
void BillingFormTest::aBillWhoseReplyWasLostIsSentAgainUnderItsKey()
{
    BillingFormFixture f;
    std::atomic<int> posts{0};
    f.server.on("POST", "/bills", [&posts](const httplib::Request &req, httplib::Response &res) {
        if (posts++ == 0) {
            res.set_content_provider(64, "application/json", [](std::size_t, std::size_t, httplib::DataSink &sink) {
                sink.write(R"({"id":)", 6);
                return false;
            });
            return;
        }
        res.status = 201;
        res.set_content(FakeBillingBackend::bill(Json::parse(req.body), "b_new", "INV-000042").dump(), "application/json");
    });
    f.open();
    const QString tabId = f.form()->objectName();
    f.addProduct(1);
    f.settle();
    // A walk-in bill that leaves its total due is confirmed before it is sent.
    const auto complete = [&f] {
        f.form()->submitButton()->click();
        QTRY_VERIFY(f.top<ConfirmDialog>());
        f.top<ConfirmDialog>()->confirmButton()->click();
    };
    // The key each bill request carried, in order.
    const auto keysSent = [&f] {
        QList<QByteArray> keys;
        for (const RecordedRequest &request : f.server.requests()) {
            if (request.method == QStringLiteral("POST") && request.path == QStringLiteral("/bills"))
                keys.append(request.header("Idempotency-Key"));
        }
        return keys;
    };
    complete();
    QTRY_VERIFY(!f.form()->errorLabel()->text().isEmpty());
    QCOMPARE(posts.load(), 1);
    const QByteArray key = keysSent().value(0);
    QVERIFY(!key.isEmpty());
    const BillingDraftStore drafts(f.session.preferences, QStringLiteral("org_a"));
    const std::optional<Json> draft = drafts.load(f.session.auth, tabId);
    QVERIFY(draft);
    QCOMPARE(QByteArray::fromStdString(draft->value("idempotencyKey", std::string())), key);

    complete();
    QTRY_VERIFY(f.top<BillCompletedDialog>());
    QCOMPARE(posts.load(), 2);
    QCOMPARE(keysSent(), (QList<QByteArray>{key, key}));
}

void BillingFormTest::viewRightsCannotComplete()
{
    BillingFormFixture f(billingViewRights);
    f.open();
    f.addProduct(0);
    QVERIFY(!f.form()->submitButton()->isEnabled());
}

void BillingFormTest::completedDialogLines_data()
{
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("due");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("paid in full: no due line")
        << 66.08 << 0.0 << QStringList{"Invoice INV-000007", "05/03/2025 at 02:05 PM", "Grand total: ₹66.08", "Paid: ₹66.08"};
    QTest::newRow("fully due") << 0.0 << 66.08
                               << QStringList{"Invoice INV-000007", "05/03/2025 at 02:05 PM", "Grand total: ₹66.08",
                                              "Paid: ₹0.00", "Due: ₹66.08"};
}

void BillingFormTest::completedDialogLines()
{
    QFETCH(double, paid);
    QFETCH(double, due);
    QFETCH(QStringList, lines);
    const BillCompletedDialog dialog(billWith(paid, due), nullptr);
    QStringList shown;
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->objectName().startsWith(QLatin1String("completed")))
            shown << label->text();
    }
    QCOMPARE(shown, lines);
}

void BillingFormTest::completedDialogClosesOnAnOutsideTap()
{
    BillingFormFixture f;
    auto closed = startTask(showBillCompletedDialog(f.home, billWith(10, 0), nullptr));
    QTRY_VERIFY(f.top<BillCompletedDialog>());
    RouteLayer *layer = layerOf(f.session.navigator()->topContent());
    QVERIFY(layer);
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(closed->finished);
    QCOMPARE(closed->value, std::optional<bool>(false));
}

void BillingFormTest::editSavesWithAReasonAndReturnsTheBill()
{
    BillingFormFixture f;
    f.server.on("PATCH", "/bills/b7", [](const httplib::Request &req, httplib::Response &res) {
        res.set_content(FakeBillingBackend::bill(Json::parse(req.body), "b7", "INV-000007").dump(), "application/json");
    });
    BillingScreen *screen = f.open({billWith(66.08, 0, Json::array()), true});
    QCOMPARE(screen->page()->title(), QStringLiteral("Edit bill"));
    QCOMPARE(f.form()->submitButton()->text(), QStringLiteral("Save changes"));
    auto *reason = f.form()->findChild<QLineEdit *>(QStringLiteral("editReasonField"));
    QVERIFY(reason && reason->isVisible());

    BillingFormFixture::retype(f.form()->cartRows()->rowAs<CartRow>(0)->field(CartRow::Quantity)->lineEdit(), QStringLiteral("5"));
    QTest::keyClicks(reason, QStringLiteral("Customer came back for more"));
    f.form()->submitButton()->click();
    QTRY_VERIFY(f.outcome->finished);
    QVERIFY(f.outcome->value && *f.outcome->value);
    QCOMPARE((*f.outcome->value)->id, QStringLiteral("b7"));
    QVERIFY(qFuzzyCompare((*f.outcome->value)->grandTotal, 5 * 28 * 1.18));
    QVERIFY(f.backend.bodies("PATCH", "/bills/b7").first()["reason"] == "Customer came back for more");
}

// "Save changes" without a reason, on a window where the reason lies below the visible part of its
// column: the caret goes to the reason, which comes into view with it, and the field is heard with
// what it lacks. Nothing is sent.
void BillingFormTest::missingReasonBringsItsFieldIntoView_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1366x768") << QSize(1366, 768);
    QTest::newRow("1280x800") << QSize(1280, 800);
}

void BillingFormTest::missingReasonBringsItsFieldIntoView()
{
    QFETCH(QSize, window);
    const DesktopInputFilter desktop;
    BillingFormFixture f;
    f.session.window.resize(window);
    f.open({billWith(66.08, 0, Json::array()), true});
    QLineEdit *reason = f.form()->reasonField();
    QTRY_VERIFY(f.form()->isSideBySide());
    f.settle();
    // The fault shows only with the field out of sight.
    QVERIFY(reason->visibleRegion().boundingRect() != reason->rect());

    AccessibilityRecorder heard;
    f.form()->submitButton()->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), f.form()->submitButton());
    heard.clear();
    QTest::keyClick(f.form()->submitButton(), Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), reason);
    auto *problem = f.form()->findChild<QLabel *>(QStringLiteral("editReasonProblem"));
    QCOMPARE(problem->text(), QStringLiteral("Enter a reason for this edit."));
    QTRY_COMPARE(reason->visibleRegion().boundingRect(), reason->rect());
    QTRY_COMPARE(problem->visibleRegion().boundingRect(), problem->rect());
    const QRect at(reason->mapTo(&f.session.window, QPoint(0, 0)), reason->size());
    QVERIFY(f.session.window.rect().contains(at));
    QCOMPARE(heard.focusNames(), QStringList{QStringLiteral("Reason for this edit")});
    QCOMPARE(QAccessible::queryAccessibleInterface(reason)->text(QAccessible::Description),
             QStringLiteral("Enter a reason for this edit."));
    QVERIFY(f.backend.bodies("PATCH", "/bills/b7").isEmpty());

    // Typing a reason takes the message away.
    QTest::keyClicks(reason, QStringLiteral("Wrong rate"));
    QVERIFY(problem->isHidden());
}

// Store credit applied to a bill stays applied through its edit: the edit page lists it under the
// total and leaves it out of the due, as the bill's own page does.
void BillingFormTest::editKeepsCreditNotesOffTheDue()
{
    BillingFormFixture f;
    Bill credited = billWith(0, 66.08);
    credited.creditNotes = {
        DueNote{QStringLiteral("CN-0009"), QDateTime(QDate(2025, 3, 6), QTime(5, 0), Qt::UTC), 16.08, 16.08}};
    credited.dueAmount = 50;
    f.open({credited, true});
    f.settle();
    QVERIFY(f.controller().preview());
    const QStringList rows = f.form()->totals()->rowTexts();
    QCOMPARE(rows.mid(rows.indexOf(QStringLiteral("Grand total: ₹66.08"))),
             (QStringList{"Grand total: ₹66.08", "Credit note CN-0009: ₹16.08", "Due: ₹50.00"}));
    QCOMPARE(f.controller().dueAfterPayment(), std::optional<double>(50));
}

void BillingFormTest::editLeftByBackReturnsNothing()
{
    BillingFormFixture f;
    f.open({billWith(66.08, 0), true});
    f.session.navigator()->pop();
    QTRY_VERIFY(f.outcome->finished);
    QVERIFY(f.outcome->value && !*f.outcome->value);
    QVERIFY(f.backend.bodies("PATCH", "/bills/b7").isEmpty());
}

void BillingFormTest::editWithTwoPaymentsListsThem()
{
    BillingFormFixture f;
    const Json payments = Json::array(
        {Json{{"id", "p1"}, {"accountId", "acc_cash"}, {"amount", 20}, {"paymentDate", "2025-03-05T08:35:00.000Z"}},
         Json{{"id", "p2"}, {"accountId", "acc_bank"}, {"amount", 46.08}, {"paymentDate", "2025-03-05T08:35:00.000Z"}}});
    f.open({billWith(66.08, 0, payments), true});
    QVERIFY(!f.form()->accountChoice()->isVisible());
    QStringList shown;
    for (const QLabel *label : f.form()->findChildren<QLabel *>(QStringLiteral("recordedPayment")))
        shown << label->text();
    QCOMPARE(shown, (QStringList{QStringLiteral("Cash: ₹20.00"), QStringLiteral("HDFC Bank: ₹46.08")}));
}

void BillingFormTest::editDueCountsEveryPayment_data()
{
    QTest::addColumn<QList<double>>("payments"); // the bill's recorded payments, listed and kept
    QTest::addColumn<double>("quantity");        // of its one line (₹28 at 9 % + 9 %), after the edit
    QTest::addColumn<QString>("due");            // the totals' last row; empty when nothing is due
    QTest::newRow("two payments, part paid") << QList<double>{20, 26.08} << 2.0 << "Due: ₹20.00";
    QTest::newRow("two payments, paid in full") << QList<double>{20, 46.08} << 2.0 << "";
    // The total goes up by a unit (₹33.04): only that is newly due.
    QTest::newRow("two payments, a unit more") << QList<double>{20, 46.08} << 3.0 << "Due: ₹33.04";
    QTest::newRow("three payments, a unit more") << QList<double>{10, 10, 26.08} << 3.0 << "Due: ₹53.04";
}

// An edited bill with several payments keeps them all: what it leaves due is the total less every
// one of them, as the saved bill's due will be, not the total less none.
void BillingFormTest::editDueCountsEveryPayment()
{
    QFETCH(QList<double>, payments);
    QFETCH(double, quantity);
    QFETCH(QString, due);
    BillingFormFixture f;
    Json recorded = Json::array();
    double paid = 0;
    for (const double amount : payments) {
        recorded.push_back(Json{{"id", "p" + std::to_string(recorded.size() + 1)},
                                {"accountId", "acc_cash"},
                                {"amount", amount},
                                {"paymentDate", "2025-03-05T08:35:00.000Z"}});
        paid += amount;
    }
    f.open({billWith(paid, std::max(0.0, 66.08 - paid), recorded), true});
    QVERIFY(f.controller().arePaymentsLocked());
    f.controller().updateQuantity(0, quantity);
    f.settle();
    QVERIFY(f.controller().preview());
    const double total = f.controller().preview()->grandTotal;
    const QStringList rows = f.form()->totals()->rowTexts();
    QCOMPARE(rows.last(), due.isEmpty() ? QStringLiteral("Grand total: ") + formatMoney(total) : due);
    const double expected = std::max(0.0, std::round((total - paid) * 100) / 100);
    QCOMPARE(f.controller().dueOnSave(), std::optional<double>(expected));
}

void BillingFormTest::pickersBuildIndianTime()
{
    // The shared test main runs under America/Los_Angeles.
    BillingFormFixture f;
    f.open();
    f.form()->findChild<QPushButton *>(QStringLiteral("billDateButton"))->click();
    QTRY_VERIFY(qobject_cast<IstDatePicker *>(f.session.navigator()->topContent()));
    auto *datePicker = qobject_cast<IstDatePicker *>(f.session.navigator()->topContent());
    QCOMPARE(datePicker->calendar()->selectedDate(), QDate(2025, 3, 5));
    // The days of GST, from 1 July 2017 to a year after today.
    QCOMPARE(datePicker->calendar()->minimumDate(), QDate(2017, 7, 1));
    QCOMPARE(datePicker->calendar()->maximumDate(), QDate(2026, 3, 5));
    datePicker->findChild<QPushButton *>(QStringLiteral("datePickerOk"))->click();
    QTRY_VERIFY(f.session.navigator()->topContent()->findChild<BillingScreen *>());

    f.form()->findChild<QPushButton *>(QStringLiteral("billTimeButton"))->click();
    QTRY_VERIFY(qobject_cast<IstTimePicker *>(f.session.navigator()->topContent()));
    auto *timePicker = qobject_cast<IstTimePicker *>(f.session.navigator()->topContent());
    QCOMPARE(timePicker->timeEdit()->time(), QTime(0, 10));
    timePicker->timeEdit()->setTime(QTime(1, 30));
    timePicker->findChild<QPushButton *>(QStringLiteral("timePickerOk"))->click();
    QTRY_COMPARE(f.controller().billDate(), QDateTime(QDate(2025, 3, 4), QTime(20, 0), Qt::UTC));
    QCOMPARE(f.form()->findChild<QPushButton *>(QStringLiteral("billDateButton"))->text(), QStringLiteral("05/03/2025"));
    QCOMPARE(f.form()->findChild<QPushButton *>(QStringLiteral("billTimeButton"))->text(), QStringLiteral("01:30 AM"));
    // A screen reader hears what each button sets and the value it holds.
    QCOMPARE(f.form()->findChild<QPushButton *>(QStringLiteral("billDateButton"))->accessibleName(),
             QStringLiteral("Date, 05/03/2025"));
    QCOMPARE(f.form()->findChild<QPushButton *>(QStringLiteral("billTimeButton"))->accessibleName(),
             QStringLiteral("Time, 01:30 AM"));
}

TESSALY_TEST(BillingFormTest)
