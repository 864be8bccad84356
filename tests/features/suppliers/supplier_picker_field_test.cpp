/*
 * Types and clicks in a supplier picker placed on a small form, with a test server answering
 * behind it. Three records are compared: the texts handed to the form, the picks handed to the
 * form, and the requests that reached /suppliers. Texts arrive with every key press, whereas the
 * request waits for the debounce, so the tests move the session's clock by hand between the two
 * checks. A pick or a clear has to show up in the picks alone and leave the list of texts as it
 * was.
 */
#include "supplier_picker_field_test.h"

#include "features/customers/customers_session.h"

#include "support/test_main.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/keyboard_search_dropdown.h"
#include "features/shared/supplier_picker_field.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A form holding a supplier picker, as the payment-out dialog does: it keeps the pick and every
// text the picker reports. /suppliers answers with one supplier named after the search text
// ("Acme Traders" without one); creation answers with "Ravi Agencies".
struct SupplierPickerFixture {
    // Members are initialised in declaration order, and the session reads the server's base URL,
    // so the server has to come first.
    TestServer server;
    CustomersSession session{server.baseUrl()};
    SupplierPickerField *picker = nullptr;
    QList<std::optional<Supplier>> picks;
    QStringList queries;

    SupplierPickerFixture()
    {
        serveMember(server, R"({"purchases":"MANAGE"})");
        server.on("GET", "/suppliers", [](const httplib::Request &req, httplib::Response &res) {
            const std::string search = req.get_param_value("search");
            const std::string name = search.empty() ? "Acme Traders" : search;
            // The name is pasted into the JSON as it stands, so a search text used here must not
            // hold a quote or a backslash.
            res.set_content(R"({"items":[{"id":"s1","name":")" + name + R"("}],"total":1})", "application/json");
        });
        server.onJson("POST", "/suppliers", 201, R"({"id":"s9","name":"Ravi Agencies","phone":null})");
        session.signIn(QStringLiteral("tok"), QStringLiteral("org_a"));
        // Forgets whatever sign-in requested, so that targets() starts empty and tests can compare
        // the whole list.
        server.clearRequests();
        auto *form = new QWidget;
        auto *column = new QVBoxLayout(form);
        // Both callbacks capture the fixture and read picker only when they run; it is still null
        // while this constructor call is in progress. The pick goes back through setSelected
        // because the form, not the picker, holds the chosen supplier.
        picker = new SupplierPickerField(
            session.store(), QStringLiteral("Supplier / party name"),
            [this](const std::optional<Supplier> &supplier) {
                picks.append(supplier);
                picker->setSelected(supplier);
            },
            [this](const QString &text) { queries.append(text); });
        column->addWidget(picker);
        column->addStretch(1);
        session.show(form);
    }

    QLineEdit *query() const { return picker->findChild<QLineEdit *>(QStringLiteral("supplierQueryField")); }

    // Joins the method and the raw target, query string included, so one comparison covers the
    // order, number and search text of the requests.
    QStringList targets() const
    {
        QStringList out;
        for (const RecordedRequest &r : server.requests()) {
            if (r.path.startsWith(QLatin1String("/suppliers")))
                out << r.method + QLatin1Char(' ') + QString::fromUtf8(r.target);
        }
        return out;
    }
};

} // namespace

void SupplierPickerFieldTest::everyEditReachesTheFormBeforeTheSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("queries");
    QTest::addColumn<QString>("target");
    QTest::newRow("two letters") << "ab" << QStringList({"a", "ab"}) << "GET /suppliers?search=ab";
    // Blanks reach the form untouched but are trimmed for the request, which then carries no
    // search parameter at all.
    QTest::newRow("spaces") << "  " << QStringList({" ", "  "}) << "GET /suppliers";
}

void SupplierPickerFieldTest::everyEditReachesTheFormBeforeTheSearch()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, queries);
    QFETCH(QString, target);
    SupplierPickerFixture f;
    QTest::keyClicks(f.query(), typed);
    // The form has every text at once, while nothing has gone out yet.
    QCOMPARE(f.queries, queries);
    QVERIFY(f.targets().isEmpty());
    // Two key presses followed by one full debounce period must give one request, for the last
    // text only: "ab" and not "a".
    f.session.clock.advance(SupplierPickerField::kDebounceMs);
    QTRY_VERIFY(f.picker->isLoaded());
    QCOMPARE(f.targets(), QStringList{target});
}

void SupplierPickerFieldTest::pickCreateAndClearAreNotEdits()
{
    SupplierPickerFixture f;
    QTest::keyClicks(f.query(), QStringLiteral("ac"));
    f.session.clock.advance(SupplierPickerField::kDebounceMs);
    QTRY_VERIFY(f.picker->isLoaded());
    QCOMPARE(f.queries, QStringList({"a", "ac"}));
    // What Enter picks shows under the field.
    QTRY_VERIFY(f.picker->dropdown()->visibleRowCount() >= 1);
    // The server named its supplier after the search text, so the picked name is "ac".
    QTest::keyClick(f.query(), Qt::Key_Return);
    QCOMPARE(f.picks.size(), 1);
    QCOMPARE(f.picks.last()->name, QStringLiteral("ac"));
    // Changing the supplier is reported as a second pick that holds no supplier.
    f.picker->findChild<QToolButton *>(QStringLiteral("changeSupplierButton"))->click();
    QCOMPARE(f.picks.size(), 2);
    QVERIFY(!f.picks.last());

    // Creating through the inline form picks the new supplier without a word to onQueryChanged.
    f.picker->dropdown()->footerSelected();
    f.picker->findChild<AppTextField *>(QStringLiteral("newSupplierName"))->setText(QStringLiteral("Ravi Agencies"));
    f.picker->findChild<QPushButton *>(QStringLiteral("newSupplierSave"))->click();
    // The third pick waits for the creation reply; the first two were "ac" and the clearing.
    QTRY_COMPARE(f.picks.size(), 3);
    QCOMPARE(f.picks.last()->id, QStringLiteral("s9"));
    // Still just the two typed texts: picking, clearing and creating must not be mistaken for
    // typing by the form.
    QCOMPARE(f.queries, QStringList({"a", "ac"}));
    QVERIFY(f.targets().contains(QStringLiteral("POST /suppliers")));
}

TESSALY_TEST(SupplierPickerFieldTest)
