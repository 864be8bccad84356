/*
 * Tests the stock sheet that opens from a product card: its ledger rows, its GST line and the form
 * that adjusts the stock. StockHistorySheetFixture brings up the products screen with one product,
 * clicks the card's stock-history button and waits for the sheet; a test then checks that the
 * sheet is there, uses the form where it needs to and compares labels and requests. Handlers and
 * test share the ledger and products under the fixture's mutex. A gate can hold a reply back,
 * which fixes the order in which replies reach the sheet.
 */
#include "stock_history_sheet_test.h"

#include "catalog_fixture.h"

#include "support/test_main.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/busy_button.h"
#include "features/products/product_card_delegate.h"
#include "features/products/product_list_model.h"
#include "features/products/products_screen.h"
#include "features/products/stock_history_sheet.h"
#include "core/api/shared_network_access.h"
#include "platform/ui/route_layer.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

namespace {

// Builds one ledger row as the server sends it. The note is Json rather than text, so that a test
// can give a null as well as an empty string.
Json entry(double change, double resulting, const char *reason, Json note, const char *createdAt)
{
    return Json{{"id", "led_1"},          {"change", change}, {"resultingQty", resulting}, {"reason", reason},
                {"note", std::move(note)}, {"createdAt", createdAt}};
}

// The products screen with one product ("p/1", "Assam Tea") and its stock sheet open, by default
// with the ledger loaded; with FirstRead::Held the first ledger read takes the ledger of that time
// and answers only once the gate opens.
struct StockHistorySheetFixture {
    enum class FirstRead { Answered, Held };

    // What the server's handlers read, kept alive until the server has stopped.
    std::atomic<int> ledgerReads = 0;
    // Has to stay below ledgerReads: members are destroyed in reverse order, so f goes while the
    // counter still exists.
    CatalogFixture f;
    ProductsScreen *screen = nullptr;
    StockHistorySheet *sheet = nullptr;

    // prepare runs before the screen shows, to set what the server answers.
    explicit StockHistorySheetFixture(Json ledger = Json::array(), FirstRead firstRead = FirstRead::Answered,
                                      Json product = CatalogFixture::product("p/1", "Assam Tea"),
                                      const std::function<void(CatalogFixture &)> &prepare = {})
    {
        if (prepare)
            prepare(f);
        f.products.push_back(std::move(product));
        f.ledger = std::move(ledger);
        f.server.on("GET", "/products/p/1/stock", [this, firstRead](const httplib::Request &, httplib::Response &res) {
            std::string body;
            {
                // The mutex covers only the copy and is free again before the wait. Held through
                // the wait, it would block the adjustment handlers, which need it to change the
                // ledger.
                std::lock_guard lock(f.mutex);
                body = f.ledger.dump();
            }
            // The value before the increment is compared, so only the first read sees 0 and can be
            // held; later reads go straight through.
            if (ledgerReads++ == 0 && firstRead == FirstRead::Held)
                f.gate.wait();
            res.set_content(body, "application/json");
        });
        screen = f.show(new ProductsScreen(f.store()));
        // When a wait in this constructor runs out, the macro returns from it at once. Until the
        // sheet has appeared that leaves sheet null, which is why the tests check it first.
        QTRY_VERIFY(screen->controller() && !screen->controller()->isLoading() && screen->model()->rowCount() == 1);
        const QModelIndex index = screen->model()->index(0);
        const QRect button = screen->delegate()->actionRect(screen->listView()->visualRect(index), index,
                                                            ProductCardAction::StockHistory);
        QTest::mouseClick(screen->listView()->viewport(), Qt::LeftButton, {}, button.center());
        // Two routes are the screen and the sheet. The sheet is looked up only once the second
        // route is there.
        QTRY_VERIFY(f.navigator()->routeCount() == 2 &&
                    (sheet = f.navigator()->topContent()->findChild<StockHistorySheet *>()));
        // A read waiting at the gate has already copied its ledger, so later changes cannot alter
        // that reply.
        if (firstRead == FirstRead::Held)
            QTRY_COMPARE(f.gate.waiting(), 1);
        else
            QTRY_VERIFY(!sheet->isLoading());
    }

    AppTextField *change() const { return sheet->findChild<AppTextField *>(QStringLiteral("changeField")); }
    AppTextField *reason() const { return sheet->findChild<AppTextField *>(QStringLiteral("reasonField")); }
    BusyButton *apply() const { return sheet->findChild<BusyButton *>(QStringLiteral("applyButton")); }

    void fill(const QString &changeText, const QString &reasonText)
    {
        QTest::keyClicks(change()->lineEdit(), changeText);
        QTest::keyClicks(reason()->lineEdit(), reasonText);
    }

    QStringList rowTexts(const char *name) const
    {
        QStringList texts;
        // The texts come in the order of the sheet's child widgets, which the tests take as the
        // order of the rows.
        for (const QLabel *label : sheet->findChildren<QLabel *>(QString::fromLatin1(name)))
            texts.append(label->text());
        return texts;
    }
};

} // namespace

// Rows in the order received; the day is India's, whatever the process's own zone (the test main
// runs on Los Angeles time, where 20:00 UTC on 31 March is still that day).
void StockHistorySheetTest::historyRows()
{
    // The three notes are a text, a null and an empty string; only the first adds a part after the
    // dot.
    StockHistorySheetFixture s(Json::array({entry(5, 17, "ADJUSTMENT", "recount", "2024-03-31T20:00:00.000Z"),
                                entry(-2, 15, "SALE", nullptr, "2024-03-30T06:00:00.000Z"),
                                entry(12, 12, "OPENING", "", "2024-03-01T06:00:00.000Z")}));
    QVERIFY(s.sheet);
    QCOMPARE(s.rowTexts("ledgerChange"), (QStringList{"+5.00 (now 17.00)", "-2.00 (now 15.00)", "+12.00 (now 12.00)"}));
    // ADJUSTMENT and SALE are shown as words, while OPENING comes out as received.
    QCOMPARE(s.rowTexts("ledgerReason"), (QStringList{"Adjustment · recount", "Sale", "OPENING"}));
    // 20:00 UTC plus 5:30 is 01:30 on 1 April; 06:00 UTC becomes 11:30 and stays on the same day.
    QCOMPARE(s.rowTexts("ledgerDate"), (QStringList{"01/04/2024", "30/03/2024", "01/03/2024"}));
    QCOMPARE(s.f.last("GET", "/products/p/1/stock").target, QByteArray("/products/p%2F1/stock"));
}

void StockHistorySheetTest::gstRateOfTheProduct_data()
{
    QTest::addColumn<QByteArray>("categoryId");
    QTest::addColumn<QByteArray>("taxGroupId");
    QTest::addColumn<int>("rulesStatus");
    QTest::addColumn<QString>("shown");
    // Juice has no rule itself, but its parent c_bev has one of 12%. That wins over the 5% of tax
    // group g5, so a category's rule goes before a group's.
    QTest::newRow("a sub-category takes its parent's rule")
        << QByteArray("c_juice") << QByteArray("g5") << 200
        << R"(GST 12% (CGST 6% + SGST 6%, or IGST 12% out of state) · from the rule for category "Beverages")";
    QTest::newRow("its tax group's rule, named")
        << QByteArray("c_snacks") << QByteArray("g5") << 200
        << R"(GST 5% (CGST 2.5% + SGST 2.5%, or IGST 5% out of state) · from the rule for tax group "Packaged food")";
    QTest::newRow("neither: the store default")
        << QByteArray("c_snacks") << QByteArray() << 200
        << "GST 18% (CGST 9% + SGST 9%, or IGST 18% out of state) · the store's default rate";
    QTest::newRow("rules unreadable") << QByteArray("c_juice") << QByteArray("g5") << 503
                                      << "The GST rate could not be read: Tax settings are unavailable";
}

// The sheet says what the product's bill lines are charged, worked out from the store's rules with
// the product's category (and those above it) and tax group.
void StockHistorySheetTest::gstRateOfTheProduct()
{
    QFETCH(QByteArray, categoryId);
    QFETCH(QByteArray, taxGroupId);
    QFETCH(int, rulesStatus);
    QFETCH(QString, shown);
    const auto rule = [](const char *id, const char *scope, const char *key, const char *target, double rate) {
        // Starts with all three targets null, then sets the one named by key; the store default
        // passes no key and keeps them null. CGST and SGST take half the rate each, 5 giving 2.5
        // and 2.5, and IGST takes it whole.
        Json json{{"id", id}, {"scope", scope}, {"categoryId", nullptr}, {"productId", nullptr},
                  {"taxGroupId", nullptr}, {"name", nullptr}, {"cgstPercent", rate / 2},
                  {"sgstPercent", rate / 2}, {"igstPercent", rate}};
        if (key)
            json[key] = target;
        return json;
    };
    Json product = CatalogFixture::product("p/1", "Assam Tea");
    product["categoryId"] = categoryId.toStdString();
    // An empty column means no tax group and is sent as null, not as an empty id.
    product["taxGroupId"] = taxGroupId.isEmpty() ? Json(nullptr) : Json(taxGroupId.toStdString());
    StockHistorySheetFixture s(Json::array(), StockHistorySheetFixture::FirstRead::Answered, product, [&](CatalogFixture &f) {
        f.tree = Json::parse(R"([{"id":"c_bev","name":"Beverages","parentId":null,"children":[)"
                             R"({"id":"c_juice","name":"Juice","parentId":"c_bev","children":[]}]},)"
                             R"({"id":"c_snacks","name":"Snacks","parentId":null,"children":[]}])");
        f.server.onJson("GET", "/tax-groups", 200, R"([{"id":"g5","name":"Packaged food"}])");
        if (rulesStatus != 200) {
            f.server.onJson("GET", "/tax-rules", rulesStatus, R"({"message":"Tax settings are unavailable"})");
            return;
        }
        // The store default stands first, so taking the first rule in the list would give 18% for
        // Juice too. r4 belongs to product p/2 and must not touch p/1.
        const Json rules = Json::array({rule("r1", "STORE_DEFAULT", nullptr, nullptr, 18),
                                        rule("r2", "GROUP", "taxGroupId", "g5", 5),
                                        rule("r3", "CATEGORY", "categoryId", "c_bev", 12),
                                        rule("r4", "PRODUCT", "productId", "p/2", 28)});
        f.server.onJson("GET", "/tax-rules", 200, QByteArray::fromStdString(rules.dump()));
    });
    QVERIFY(s.sheet);
    auto *line = s.sheet->findChild<QLabel *>(QStringLiteral("productGstRate"));
    QVERIFY(line);
    // The fixture waited for the ledger only; the rate needs replies of its own, so it is polled
    // for.
    QTRY_COMPARE(line->text(), shown);
    QCOMPARE(line->accessibleName(), QStringLiteral("GST rate"));
    // A Tab stop of its own: the keyboard reaches it and a screen reader hears the rate.
    QCOMPARE(line->focusPolicy(), Qt::TabFocus);
    QCOMPARE(s.f.count("GET", "/tax-rules"), 1);
}

void StockHistorySheetTest::emptyLedger()
{
    StockHistorySheetFixture s;
    QVERIFY(s.sheet);
    QVERIFY(s.sheet->findChild<QLabel *>(QStringLiteral("emptyHistory"))->isVisible());
    QCOMPARE(s.sheet->findChild<QLabel *>(QStringLiteral("emptyHistory"))->text(),
             QStringLiteral("No stock changes recorded yet."));
}

void StockHistorySheetTest::invalidAdjustmentSendsNothing_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("changeError");
    QTest::addColumn<QString>("reasonError");
    QTest::newRow("zero") << "0" << "recount" << "≠ 0" << "";
    // -0.0 parses as a number and equals 0, so it gets the zero message; text that is no plain
    // finite number gets "Number".
    QTest::newRow("negative zero") << "-0.0" << "recount" << "≠ 0" << "";
    QTest::newRow("group separator") << "1,000" << "recount" << "Number" << "";
    QTest::newRow("not finite") << "inf" << "recount" << "Number" << "";
    QTest::newRow("letters") << "abc" << "recount" << "Number" << "";
    QTest::newRow("blank reason") << "-2.5" << "   " << "" << "Reason is required";
    // Both fields are checked before the form gives up, so both errors show at once.
    QTest::newRow("both") << "" << "" << "Number" << "Reason is required";
}

void StockHistorySheetTest::invalidAdjustmentSendsNothing()
{
    QFETCH(QString, change);
    QFETCH(QString, reason);
    QFETCH(QString, changeError);
    QFETCH(QString, reasonError);
    StockHistorySheetFixture s;
    QVERIFY(s.sheet);
    s.fill(change, reason);
    s.apply()->click();
    QCOMPARE(s.change()->errorText(), changeError);
    QCOMPARE(s.reason()->errorText(), reasonError);
    QCOMPARE(s.f.count("POST", "/products/p/1/stock/adjustments"), 0);
    // The count alone could miss a request still on its way; this shows that none was started.
    QVERIFY(!s.sheet->isSubmitting());
}

// The change goes as a number with the trimmed reason; then both fields empty, the ledger is
// read again and the list behind the sheet reloads.
void StockHistorySheetTest::adjustmentReloadsLedgerAndList()
{
    StockHistorySheetFixture s;
    QVERIFY(s.sheet);
    s.f.server.on("POST", "/products/p/1/stock/adjustments", [&s](const httplib::Request &, httplib::Response &res) {
        // Ledger and stock change before the reply goes out, so the reads that follow it find the
        // new state, 4 - 2.5 = 1.5. The handlers for those reads use the same data, hence the
        // lock.
        std::lock_guard lock(s.f.mutex);
        s.f.ledger = Json::array({entry(-2.5, 1.5, "ADJUSTMENT", "damage", "2024-03-31T20:00:00.000Z")});
        s.f.products[0]["stockQty"] = 1.5;
        res.status = 201;
        res.set_content(s.f.ledger[0].dump(), "application/json");
    });
    const int listLoads = s.f.count("GET", "/products");
    s.fill(QStringLiteral(" -2.5 "), QStringLiteral(" damage "));
    s.apply()->click();
    QTRY_COMPARE(s.rowTexts("ledgerChange"), QStringList{"-2.50 (now 1.50)"});
    // The change is a JSON number without quotes, and the reason travels under the key note.
    QCOMPARE(s.f.last("POST", "/products/p/1/stock/adjustments").body, QByteArray(R"({"change":-2.5,"note":"damage"})"));
    QCOMPARE(s.change()->text(), QString());
    QCOMPARE(s.reason()->text(), QString());
    QCOMPARE(s.f.count("GET", "/products/p/1/stock"), 2);
    // The list reloads by a request of its own, which may end after the ledger's.
    QTRY_COMPARE(s.screen->model()->index(0).data(ProductListModel::StockRole).toString(), QStringLiteral("1.50 in stock"));
    QCOMPARE(s.f.count("GET", "/products"), listLoads + 1);
    QVERIFY(s.apply()->isEnabled());
}

// While "Apply" runs, Escape does not close the sheet and a second click sends nothing.
void StockHistorySheetTest::sheetStaysOpenWhileApplying()
{
    StockHistorySheetFixture s;
    QVERIFY(s.sheet);
    s.f.server.on("POST", "/products/p/1/stock/adjustments", [&s](const httplib::Request &, httplib::Response &res) {
        // Holds the reply back, so the checks below run while the adjustment is under way.
        s.f.gate.wait();
        res.status = 201;
        res.set_content(entry(3, 7, "ADJUSTMENT", "recount", "2024-03-31T20:00:00.000Z").dump(), "application/json");
    });
    s.fill(QStringLiteral("3"), QStringLiteral("recount"));
    s.apply()->click();
    QTRY_COMPARE(s.f.gate.waiting(), 1);
    QVERIFY(s.sheet->isSubmitting());
    QVERIFY(!s.apply()->isEnabled());
    QVERIFY(!RouteLayer::containing(s.sheet)->isDismissible());
    // Qt matches window shortcuts only in the active window, so without this Escape could go
    // unheeded for the wrong reason.
    s.f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.f.window));
    QTest::keyClick(s.reason()->lineEdit(), Qt::Key_Escape);
    // The button is disabled by now, so the second attempt is made with Return in the reason
    // field.
    QTest::keyClick(s.reason()->lineEdit(), Qt::Key_Return);
    QCOMPARE(s.f.navigator()->routeCount(), 2);
    s.f.gate.open();
    QTRY_VERIFY(!s.sheet->isSubmitting());
    QVERIFY(RouteLayer::containing(s.sheet)->isDismissible());
    QCOMPARE(s.f.count("POST", "/products/p/1/stock/adjustments"), 1);
    // The same key now closes the sheet, which shows that the earlier Escape was held off and not
    // merely lost.
    QTest::keyClick(s.reason()->lineEdit(), Qt::Key_Escape);
    QTRY_COMPARE(s.f.navigator()->routeCount(), 1);
}

// A refused adjustment shows the back-end's words above the history and keeps what was typed.
void StockHistorySheetTest::refusedAdjustmentKeepsTheFields()
{
    StockHistorySheetFixture s;
    QVERIFY(s.sheet);
    s.f.server.onJson("POST", "/products/p/1/stock/adjustments", 422, R"({"message":"Note is required"})");
    s.fill(QStringLiteral("4"), QStringLiteral("x"));
    s.apply()->click();
    QTRY_COMPARE(s.sheet->error(), std::optional<QString>(QStringLiteral("Note is required")));
    QVERIFY(s.sheet->findChild<QLabel *>(QStringLiteral("sheetError"))->isVisible());
    QCOMPARE(s.change()->text(), QStringLiteral("4"));
    QCOMPARE(s.reason()->text(), QStringLiteral("x"));
    // Still the opening read alone: a refusal changed no stock, so the ledger is not read again.
    QCOMPARE(s.f.count("GET", "/products/p/1/stock"), 1);
}

// The first read of the ledger is still out when an adjustment reads it again; the newer reply
// is shown and the older one, arriving last, is dropped.
void StockHistorySheetTest::olderLedgerReplyIsDropped()
{
    StockHistorySheetFixture s(Json::array({entry(12, 12, "OPENING", nullptr, "2024-03-01T06:00:00.000Z")}),
                   StockHistorySheetFixture::FirstRead::Held);
    QVERIFY(s.sheet);
    QVERIFY(s.sheet->isLoading());
    s.f.server.on("POST", "/products/p/1/stock/adjustments", [&s](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(s.f.mutex);
        // The held reply was copied before this and still has one row; reads from now on get two,
        // with 12 - 2.5 = 9.5 on top.
        s.f.ledger = Json::array({entry(-2.5, 9.5, "ADJUSTMENT", "damage", "2024-03-31T20:00:00.000Z"),
                                  entry(12, 12, "OPENING", nullptr, "2024-03-01T06:00:00.000Z")});
        s.f.products[0]["stockQty"] = 9.5;
        res.status = 201;
        res.set_content(s.f.ledger[0].dump(), "application/json");
    });
    const QStringList newer{"-2.50 (now 9.50)", "+12.00 (now 12.00)"};
    s.fill(QStringLiteral("-2.5"), QStringLiteral("damage"));
    s.apply()->click();
    QTRY_VERIFY(!s.sheet->isSubmitting());
    // There is no wait here: submitting may end only after the fresh ledger is on the sheet.
    QCOMPARE(s.rowTexts("ledgerChange"), newer);
    // The first read is still unanswered, but the newer reply has ended the loading state.
    QVERIFY(!s.sheet->isLoading());
    // The list behind reloads too; let it finish so that the next reply is the held one.
    QTRY_COMPARE(s.screen->model()->index(0).data(ProductListModel::StockRole).toString(),
                 QStringLiteral("9.50 in stock"));
    QTRY_VERIFY(!s.screen->controller()->isLoading());

    // Set up after the other requests are done, so the one reply it counts is the held one.
    QSignalSpy replies(&sharedNetworkAccessManager(), &QNetworkAccessManager::finished);
    s.f.gate.open();
    QTRY_COMPARE(replies.count(), 1);
    // Lets the handling of that reply finish before the checks; too early a look would pass even
    // if the old ledger were about to appear.
    QCoreApplication::processEvents();
    QCOMPARE(s.f.count("GET", "/products/p/1/stock"), 2);
    // Had the older reply been taken, only "+12.00 (now 12.00)" would be left.
    QCOMPARE(s.rowTexts("ledgerChange"), newer);
    QVERIFY(!s.sheet->isLoading());
    QCOMPARE(s.sheet->error(), std::nullopt);
}

TESSALY_TEST(StockHistorySheetTest)
