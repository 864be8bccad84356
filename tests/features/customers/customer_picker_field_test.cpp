#include "customer_picker_field_test.h"

#include "customers_session.h"

#include "support/test_main.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/keyboard_search_dropdown.h"
#include "ui/widgets/spoken_status.h"
#include "features/shared/customer_picker_field.h"
#include "support/accessibility_recorder.h"
#include "support/server_gate.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A form holding a customer picker, on a test server whose /customers answers with one customer
// named after the search text ("Asha Traders" without one, nothing for "none", and "slow" waits
// for the gate). The form keeps what the picker reports, as a sales form does.
struct CustomerPickerFixture {
    TestServer server;
    ServerGate gate;
    CustomersSession session{server.baseUrl()};
    CustomerPickerField *picker = nullptr;
    // What onChanged reported, and whether the form was still open and the query still there then.
    QList<std::optional<Customer>> reported;
    QList<std::pair<bool, QString>> stateWhenReported;

    explicit CustomerPickerFixture(const QByteArray &rights = R"({"customers":"MANAGE"})")
    {
        serveMember(server, rights);
        server.on("GET", "/customers", [this](const httplib::Request &req, httplib::Response &res) {
            const std::string search = req.get_param_value("search");
            if (search == "slow")
                gate.wait();
            if (search == "down") {
                res.status = 503;
                res.set_content(R"({"message":"Customers are unavailable."})", "application/json");
                return;
            }
            std::string body;
            if (search == "none")
                body = R"({"items":[],"total":0})";
            else if (search == "Kulkarni")
                body = R"({"items":[{"id":"c4","name":"Kulkarni Traders","phone":"9820011111"},)"
                       R"({"id":"c2","name":"Priya Kulkarni"}],"total":2})";
            else if (search.empty())
                body = R"({"items":[{"id":"c1","name":"Asha Traders","phone":"9822011001"}],"total":1})";
            else
                body = R"({"items":[{"id":"s1","name":")" + search + R"("}],"total":1})";
            res.set_content(body, "application/json");
        });
        session.signIn(QStringLiteral("tok"), QStringLiteral("org_a"));
        server.clearRequests();
        auto *form = new QWidget;
        auto *column = new QVBoxLayout(form);
        picker = new CustomerPickerField(
            session.store(), QStringLiteral("Customer (optional)"),
            [this](const std::optional<Customer> &customer) {
                reported.append(customer);
                stateWhenReported.append({picker->isFormOpen(), query()->text()});
                picker->setSelected(customer);
            });
        column->addWidget(picker);
        column->addStretch(1);
        session.show(form);
    }

    QLineEdit *query() const { return picker->findChild<QLineEdit *>(QStringLiteral("customerQueryField")); }
    AppTextField *formField(const char *name) const
    {
        return picker->findChild<AppTextField *>(QString::fromLatin1(name));
    }

    QStringList targets(const QString &method = QStringLiteral("GET")) const
    {
        QStringList out;
        for (const RecordedRequest &r : server.requests()) {
            if (r.method == method && r.path.startsWith(QLatin1String("/customers")))
                out << QString::fromUtf8(r.target);
        }
        return out;
    }

    void tap() { QTest::mouseClick(query(), Qt::LeftButton); }

    // Types text and lets the debounce run out; waits for the search to finish.
    void typeAndWait(const QString &text)
    {
        QTest::keyClicks(query(), text);
        session.clock.advance(CustomerPickerField::kDebounceMs);
        QTRY_VERIFY(!picker->isSearching());
    }

    QStringList resultNames() const
    {
        QStringList out;
        for (const Customer &c : picker->results())
            out << c.name;
        return out;
    }
};

} // namespace

void CustomerPickerFieldTest::firstTapFetchesOnce()
{
    CustomerPickerFixture f;
    QVERIFY(f.targets().isEmpty());
    QVERIFY(!f.picker->dropdown()->isListShown());
    f.tap();
    QVERIFY(f.picker->isSearching());
    QTRY_VERIFY(f.picker->isLoaded());
    QCOMPARE(f.targets(), QStringList{"/customers"});
    QCOMPARE(f.resultNames(), QStringList{"Asha Traders"});
    QVERIFY(f.picker->dropdown()->isListShown());
    QCOMPARE(f.picker->dropdown()->rowCount(), 2); // the customer and the footer
    QTRY_COMPARE(f.picker->dropdown()->visibleRowCount(), 2);
    f.tap();
    QVERIFY(!f.picker->isSearching());
    QCOMPARE(f.targets().size(), 1);
}

void CustomerPickerFieldTest::typingSearchesAfterTheLastKeystroke_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("target");
    QTest::newRow("two letters") << "ab" << "/customers?search=ab";
    QTest::newRow("spaces only") << "   " << "/customers";
    QTest::newRow("trimmed and encoded") << " a&b " << "/customers?search=a%26b";
}

void CustomerPickerFieldTest::typingSearchesAfterTheLastKeystroke()
{
    QFETCH(QString, typed);
    QFETCH(QString, target);
    CustomerPickerFixture f;
    for (const QChar c : typed) {
        QTest::keyClicks(f.query(), QString(c));
        f.session.clock.advance(100);
    }
    QCOMPARE(f.targets().size(), 0);
    f.session.clock.advance(CustomerPickerField::kDebounceMs - 101);
    QCOMPARE(f.picker->isSearching(), false);
    QCOMPARE(f.targets().size(), 0);
    // The search may already be answered when advance() returns: it runs the events it wakes.
    f.session.clock.advance(1);
    QTRY_COMPARE(f.targets(), QStringList{target});
    QTRY_VERIFY(!f.picker->isSearching());
}

void CustomerPickerFieldTest::enterOnNoResultsOpensTheForm()
{
    CustomerPickerFixture f;
    f.typeAndWait(QStringLiteral("none"));
    QVERIFY(f.picker->results().isEmpty());
    QCOMPARE(f.picker->dropdown()->rowCount(), 1);
    QCOMPARE(f.picker->findChild<QLabel *>(QStringLiteral("customerPickerFooter"))->text(),
             QStringLiteral("Add \"none\" as a new customer"));
    // The query now has spaces around it; the footer and the form's name do not.
    f.query()->setText(QStringLiteral("  Ravi Kumar "));
    QCOMPARE(f.picker->findChild<QLabel *>(QStringLiteral("customerPickerFooter"))->text(),
             QStringLiteral("Add \"Ravi Kumar\" as a new customer"));
    QTest::keyClick(f.query(), Qt::Key_Return);
    QVERIFY(f.picker->isFormOpen());
    QCOMPARE(f.formField("newCustomerName")->text(), QStringLiteral("Ravi Kumar"));
    QVERIFY(!f.picker->dropdown()->isListShown());
    // setText is not typing: nothing was searched for it.
    f.session.clock.advance(CustomerPickerField::kDebounceMs);
    QCOMPARE(f.targets().size(), 1);
}

void CustomerPickerFieldTest::blankNameSendsNothing()
{
    CustomerPickerFixture f;
    f.tap();
    QTRY_VERIFY(f.picker->isLoaded());
    Q_EMIT f.picker->dropdown()->footerSelected();
    QVERIFY(f.picker->isFormOpen());
    f.formField("newCustomerName")->setText(QStringLiteral("   "));
    f.picker->findChild<QPushButton *>(QStringLiteral("newCustomerSave"))->click();
    QCOMPARE(f.picker->formError(), std::optional(QStringLiteral("Enter a name.")));
    QCOMPARE(f.picker->findChild<QLabel *>(QStringLiteral("newCustomerError"))->text(), QStringLiteral("Enter a name."));
    QVERIFY(f.targets(QStringLiteral("POST")).isEmpty());
}

void CustomerPickerFieldTest::createdCustomerIsPickedBeforeTheReset()
{
    CustomerPickerFixture f;
    f.server.on("POST", "/customers", [&f](const httplib::Request &, httplib::Response &res) {
        f.gate.wait();
        res.status = 201;
        res.set_content(R"({"id":"c9","name":"Ravi Kumar","phone":"98220"})", "application/json");
    });
    f.typeAndWait(QStringLiteral("Ravi"));
    Q_EMIT f.picker->dropdown()->footerSelected();
    f.formField("newCustomerName")->setText(QStringLiteral(" Ravi Kumar "));
    f.formField("newCustomerPhone")->setText(QStringLiteral("98220 "));
    f.formField("newCustomerAddress")->setText(QStringLiteral("  "));
    auto *save = f.picker->findChild<QPushButton *>(QStringLiteral("newCustomerSave"));
    save->click();
    save->click();
    QTRY_COMPARE(f.gate.waiting(), 1);
    QVERIFY(f.picker->isSaving());
    QVERIFY(!save->isEnabled());
    f.gate.open();
    QTRY_COMPARE(f.reported.size(), 1);
    QCOMPARE(f.targets(QStringLiteral("POST")).size(), 1);
    QCOMPARE(f.server.requests().back().body, QByteArray(R"({"name":"Ravi Kumar","phone":"98220"})"));
    QCOMPARE(f.reported.first(), std::optional(Customer{"c9", "Ravi Kumar", QStringLiteral("98220")}));
    // Reported while the form and the query were still as the user left them.
    QCOMPARE(f.stateWhenReported.first(), std::make_pair(true, QStringLiteral("Ravi")));
    QVERIFY(!f.picker->isFormOpen());
    QVERIFY(!f.picker->isSaving());
    QCOMPARE(f.query()->text(), QString());
    QVERIFY(f.picker->results().isEmpty());
    for (const char *name : {"newCustomerName", "newCustomerPhone", "newCustomerEmail", "newCustomerAddress",
                             "newCustomerGstin"})
        QCOMPARE(f.formField(name)->text(), QString());
    QCOMPARE(f.picker->findChild<QLabel *>(QStringLiteral("chosenCustomerText"))->text(),
             QStringLiteral("Ravi Kumar · 98220"));
}

void CustomerPickerFieldTest::failedCreationStaysInTheForm()
{
    CustomerPickerFixture f;
    f.server.onJson("POST", "/customers", 422, R"({"message":"This GSTIN is already a customer's"})");
    f.tap();
    QTRY_VERIFY(f.picker->isLoaded());
    Q_EMIT f.picker->dropdown()->footerSelected();
    f.formField("newCustomerName")->setText(QStringLiteral("Meena"));
    // A GSTIN that is not one stops in the form, saying what is wrong, and sends nothing.
    f.formField("newCustomerGstin")->setText(QStringLiteral("99AAPFU0939F1ZK"));
    f.picker->findChild<QPushButton *>(QStringLiteral("newCustomerSave"))->click();
    QCOMPARE(f.picker->formError(),
             std::optional(QStringLiteral("GSTIN starts with 99, which is not a GST state or territory code.")));
    QVERIFY(f.targets(QStringLiteral("POST")).isEmpty());
    f.formField("newCustomerGstin")->setText(QStringLiteral("29aapfu0939f1zr"));
    f.picker->findChild<QPushButton *>(QStringLiteral("newCustomerSave"))->click();
    QTRY_VERIFY(!f.picker->isSaving());
    QCOMPARE(f.picker->formError(), std::optional(QStringLiteral("This GSTIN is already a customer's")));
    QCOMPARE(f.server.lastRequest().body, QByteArray(R"({"name":"Meena","gstin":"29AAPFU0939F1ZR"})"));
    QVERIFY(f.picker->isFormOpen());
    QCOMPARE(f.formField("newCustomerGstin")->text(), QStringLiteral("29aapfu0939f1zr"));
    QVERIFY(f.reported.isEmpty());
}

void CustomerPickerFieldTest::pickingAndClearing()
{
    CustomerPickerFixture f;
    f.tap();
    QTRY_VERIFY(f.picker->isLoaded());
    QTest::keyClick(f.query(), Qt::Key_Return); // the first row is highlighted
    QCOMPARE(f.reported.size(), 1);
    QCOMPARE(f.reported.first()->name, QStringLiteral("Asha Traders"));
    QVERIFY(f.picker->isLoaded());
    QCOMPARE(f.picker->findChild<QLabel *>(QStringLiteral("chosenCustomerText"))->text(),
             QStringLiteral("Asha Traders · 9822011001"));

    f.picker->findChild<QToolButton *>(QStringLiteral("changeCustomerButton"))->click();
    QCOMPARE(f.reported.size(), 2);
    QVERIFY(!f.reported.last());
    QVERIFY(!f.picker->isLoaded());
    QVERIFY(f.query()->isVisibleTo(f.picker));
    f.tap();
    QTRY_VERIFY(f.picker->isLoaded());
    QCOMPARE(f.targets(), QStringList({"/customers", "/customers"}));
}

// "Change customer" by keyboard empties the picker and leaves the caret in its search field, where
// the next name is typed: in one move, never through the field that follows the picker (the
// payments-in dialog's account box).
void CustomerPickerFieldTest::changeHandsTheKeyboardToTheSearch()
{
    CustomerPickerFixture f;
    QWidget *form = f.picker->parentWidget();
    auto *account = new QLineEdit(form);
    account->setAccessibleName(QStringLiteral("Account"));
    form->layout()->addWidget(account);
    f.session.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.session.window));
    f.tap();
    QTRY_VERIFY(f.picker->isLoaded());
    QTest::keyClick(f.query(), Qt::Key_Return);
    QVERIFY(f.reported.last());
    auto *change = f.picker->findChild<QToolButton *>(QStringLiteral("changeCustomerButton"));
    QTRY_VERIFY(change->isVisible());
    change->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(change->hasFocus());

    AccessibilityRecorder heard;
    QTest::keyClick(change, Qt::Key_Space);
    QVERIFY(!f.reported.last());
    QCOMPARE(QApplication::focusWidget(), f.query());
    QVERIFY2(heard.focusNames() == QStringList{QStringLiteral("Customer (optional)")}, qPrintable(heard.transcript()));
}

void CustomerPickerFieldTest::olderSearchReplyIsDropped()
{
    CustomerPickerFixture f;
    QTest::keyClicks(f.query(), QStringLiteral("slow"));
    f.session.clock.advance(CustomerPickerField::kDebounceMs);
    QTRY_COMPARE(f.gate.waiting(), 1);
    f.query()->clear();
    f.typeAndWait(QStringLiteral("fast"));
    QCOMPARE(f.resultNames(), QStringList{"fast"});
    f.gate.open();
    QTRY_COMPARE(f.gate.waiting(), 0);
    QVERIFY(!QTest::qWaitFor([&f] { return f.resultNames() != QStringList{"fast"}; }, 300));
    QVERIFY(!f.picker->isSearching());
}

void CustomerPickerFieldTest::rightsDecideWhatThePickerOffers_data()
{
    QTest::addColumn<QByteArray>("rights");
    QTest::addColumn<bool>("searches");
    QTest::addColumn<bool>("adds");
    QTest::newRow("manages customers") << QByteArray(R"({"customers":"MANAGE"})") << true << true;
    QTest::newRow("views customers") << QByteArray(R"({"customers":"VIEW","billing":"MANAGE"})") << true << false;
    QTest::newRow("bills without customers") << QByteArray(R"({"billing":"MANAGE"})") << false << false;
}

// The customers are their module's: a member who may not view them searches nothing (the field
// says why, and a customer the form hands in stays, with no way to change it), and only a member
// who manages them is offered to add one.
void CustomerPickerFieldTest::rightsDecideWhatThePickerOffers()
{
    QFETCH(QByteArray, rights);
    QFETCH(bool, searches);
    QFETCH(bool, adds);
    CustomerPickerFixture f(rights);
    auto *note = f.picker->findChild<QLabel *>(QStringLiteral("customerPickerClosedNote"));
    QCOMPARE(note->isVisibleTo(f.picker), !searches);
    QCOMPARE(note->text(), QStringLiteral("Your access does not include Customers, so no customer can be chosen here."));
    QCOMPARE(f.query()->isVisibleTo(f.picker), searches);
    if (searches) {
        f.tap();
        QTRY_VERIFY(f.picker->isLoaded());
        QCOMPARE(f.picker->dropdown()->rowCount(), adds ? 2 : 1);
        QCOMPARE(bool(f.picker->findChild<QLabel *>(QStringLiteral("customerPickerFooter"))), adds);
    } else {
        QMetaObject::invokeMethod(f.picker->dropdown(), "fieldClicked");
        QTest::qWait(50);
        QVERIFY(f.targets().isEmpty());
    }
    f.picker->setSelected(Customer{QStringLiteral("c7"), QStringLiteral("Meena Stores")});
    QTRY_VERIFY(f.picker->findChild<QFrame *>(QStringLiteral("chosenCustomer"))->isVisibleTo(f.picker));
    QCOMPARE(f.picker->findChild<QToolButton *>(QStringLiteral("changeCustomerButton"))->isVisibleTo(f.picker),
             searches);
}

// A search that fails says so in the list's place, never as a customer not found.
void CustomerPickerFieldTest::failedSearchIsSaid()
{
    CustomerPickerFixture f;
    f.typeAndWait(QStringLiteral("down"));
    QVERIFY(f.picker->results().isEmpty());
    QTRY_COMPARE(f.picker->dropdown()->statusLine()->text(), QStringLiteral("Customers are unavailable."));
    f.query()->clear();
    f.typeAndWait(QStringLiteral("none"));
    QTRY_COMPARE(f.picker->dropdown()->statusLine()->text(), QStringLiteral("No customer named \"none\"."));
}

void CustomerPickerFieldTest::rendersBothStates()
{
    AppTheme::light().apply(*qApp);
    CustomerPickerFixture f;
    f.typeAndWait(QStringLiteral("none"));
    Q_EMIT f.picker->dropdown()->footerSelected();
    f.session.window.resize(480, 720);
    QTRY_VERIFY(f.picker->isVisible());
    const QString dir = QDir::temp().filePath(QStringLiteral("tessaly-customer-picker"));
    QDir().mkpath(dir);
    const QImage form = f.session.window.grab().toImage();
    QVERIFY(form.save(dir + QStringLiteral("/form.png")));
    f.picker->setSelected(Customer{"c1", "Asha Traders", QStringLiteral("9822011001")});
    QVERIFY(!f.query()->isVisibleTo(f.picker));
    QVERIFY(f.picker->findChild<QLabel *>(QStringLiteral("chosenCustomerText"))->isVisibleTo(f.picker));
    const QImage chosen = f.session.window.grab().toImage();
    QVERIFY(chosen.save(dir + QStringLiteral("/chosen.png")));
}

// By keyboard alone a screen reader user hears what the search found and the row Return would
// pick, hears Down move to the next row, and hears the party chosen, or saved from the form, once
// the pick has settled. Nothing was heard, and Down then Return picked the party the user never
// heard.
void CustomerPickerFieldTest::searchPickAndSaveAreHeard()
{
    CustomerPickerFixture f;
    f.server.on("POST", "/customers", [](const httplib::Request &, httplib::Response &res) {
        res.status = 201;
        res.set_content(R"({"id":"c9","name":"Kulkx Stores"})", "application/json");
    });
    // What follows the picker on a form, where the focus goes once the search field gives way.
    auto *next = new QLineEdit;
    next->setAccessibleName(QStringLiteral("Notes"));
    static_cast<QVBoxLayout *>(f.picker->parentWidget()->layout())->insertWidget(1, next);
    f.session.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.session.window));
    f.query()->setFocus();
    QTRY_VERIFY(f.query()->hasFocus());
    AccessibilityRecorder recorder;
    const auto heard = [&recorder] { return recorder.spoken(); };

    f.typeAndWait(QStringLiteral("Kulkarni"));
    const QStringList found{QStringLiteral("shown: 2 results"),
                            QStringLiteral("focus: Kulkarni Traders, 9820011111")};
    QTRY_COMPARE(heard(), found);
    recorder.clear();
    QTest::keyClick(f.query(), Qt::Key_Down);
    QCOMPARE(heard(), QStringList{QStringLiteral("focus: Priya Kulkarni")});
    recorder.clear();
    QTest::keyClick(f.query(), Qt::Key_Return);
    QCOMPARE(f.reported.size(), 1);
    QCOMPARE(f.reported.first()->name, QStringLiteral("Priya Kulkarni"));
    QTRY_VERIFY2(!heard().isEmpty() && heard().constLast() == QStringLiteral("shown: Customer: Priya Kulkarni"),
                 qPrintable(recorder.transcript()));
    // The search field gives way to the chosen party: the focus is heard once, where it lands,
    // and not first on the field about to go.
    const QStringList picked{QStringLiteral("focus: Notes"), QStringLiteral("shown: Customer: Priya Kulkarni")};
    QCOMPARE(heard(), picked);
    QVERIFY2(recorder.suspects().isEmpty(), qPrintable(recorder.transcript()));

    // Nothing found: said, and the add row is the one Return picks; the saved customer is heard.
    f.picker->findChild<QToolButton *>(QStringLiteral("changeCustomerButton"))->click();
    f.query()->setFocus();
    QTRY_VERIFY(f.query()->hasFocus());
    recorder.clear();
    f.typeAndWait(QStringLiteral("none"));
    const QStringList nothing{QStringLiteral("shown: No customer named \"none\"."),
                              QStringLiteral("focus: Add \"none\" as a new customer")};
    QTRY_COMPARE(heard(), nothing);
    QTest::keyClick(f.query(), Qt::Key_Return);
    QVERIFY(f.picker->isFormOpen());
    QCOMPARE(f.picker->findChild<QFrame *>(QStringLiteral("newCustomerForm"))->accessibleName(),
             QStringLiteral("New customer"));
    f.formField("newCustomerName")->setText(QStringLiteral("Kulkx Stores"));
    recorder.clear();
    f.picker->findChild<QPushButton *>(QStringLiteral("newCustomerSave"))->click();
    QTRY_COMPARE(f.reported.size(), 3);
    QTRY_VERIFY(!heard().isEmpty() && heard().constLast() == QStringLiteral("shown: New customer saved: Kulkx Stores"));
}

TESSALY_TEST(CustomerPickerFieldTest)
