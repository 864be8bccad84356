#include "core/analytics/analytics_bootstrap.h"
#include "core/analytics/ga4_measurement_protocol_client.h"
#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/auth/auth_controller.h"
#include "ui/shell/auth_scope.h"
#include "ui/layout/titled_page.h"
#include "core/organization/organization_controller.h"
#include "ui/shell/organization_scope.h"
#include "ui/theme/app_theme.h"
#include "features/invoice/invoice_preview_screen.h"
#include "features/products/products_screen.h"
#include "features/search/global_search_delegate.h"
#include "features/search/search_pages.h"
#include "platform/ui/main_window.h"
#include "platform/ui/navigator.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_pdf_print_service.h"
#include "support/in_memory_preferences_store.h"
#include "support/in_memory_secure_store.h"
#include "support/manual_clock.h"
#include "support/server_gate.h"
#include "support/task_runner.h"
#include "support/test_server.h"
#include "support/test_store_session.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using BodyState = GlobalSearchDelegate::BodyState;

// A signed-in member on a test server whose /search answers by the text: "none" finds nothing,
// "noquot" leaves out "quotations", "!500" fails, "slow" waits for the gate; anything else gives
// one hit per group, titled with the text (and, for a text starting "sub", subtitled "SKU AAS-ATTA-5").
struct SearchFixture {
    TestServer server;
    ServerGate slow;
    InMemorySecureStore secrets;
    InMemoryPreferencesStore preferences;
    ManualClock clock;
    AuthController auth{AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), secrets};
    OrganizationController controller{
        OrganizationRepository(ApiClient(createResilientClient(), server.baseUrl())), auth, preferences,
        AnalyticsBootstrap(Ga4MeasurementProtocolClient(preferences, clock, server.baseUrl() + "/collect",
                                                        QStringLiteral("G-TEST"), QStringLiteral("secret")))};
    TestStoreSession doubles{auth, controller, clock, preferences, server.baseUrl()};
    MainWindow window{clock};
    QWidget *shell = new QWidget;
    // What each opener saw: its type and how many routes were open when it ran.
    QList<QPair<QString, int>> opened;

    SearchFixture()
    {
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in"})");
        server.on("GET", "/search", [this](const httplib::Request &req, httplib::Response &res) {
            const std::string q = req.get_param_value("q");
            if (q == "slow")
                slow.wait();
            if (q == "!500") {
                res.status = 500;
                res.set_content(R"({"message":"Search is unavailable right now."})", "application/json");
                return;
            }
            if (q == "none") {
                res.set_content(R"({"products":[],"customers":[],"bills":[],"quotations":[]})", "application/json");
                return;
            }
            const std::string subtitle = q.rfind("sub", 0) == 0 ? R"("SKU AAS-ATTA-5")" : "null";
            const auto hit = [&q, &subtitle](const char *type, const char *id) {
                return std::string(R"([{"type":")") + type + R"(","id":")" + id + R"(","title":")" + q +
                       R"(","subtitle":)" + subtitle + "}]";
            };
            std::string body = R"({"products":)" + hit("PRODUCT", "p1") + R"(,"customers":)" +
                               hit("CUSTOMER", "c1") + R"(,"bills":)" + hit("BILL", "b1");
            if (q != "noquot")
                body += R"(,"quotations":)" + hit("QUOTATION", "q1");
            res.set_content(body + "}", "application/json");
        });
        secrets.values[AuthController::accessTokenKey] = QStringLiteral("tok");
        secrets.values[AuthController::refreshTokenKey] = QStringLiteral("ref");
        runTask(auth.bootstrap());
        server.clearRequests();
        window.navigator()->setHome(new AuthScope(auth, new OrganizationScope(controller, shell)));
        window.resize(800, 600);
        window.show();
    }

    ~SearchFixture()
    {
        slow.open();
        window.navigator()->clearRoutes();
        sharedNetworkAccessManager().clearConnectionCache();
    }

    GlobalSearchDelegate *open(SearchHitOpeners openers = {})
    {
        openGlobalSearch(shell, doubles.session, std::move(openers));
        return qobject_cast<GlobalSearchDelegate *>(window.navigator()->topContent());
    }

    SearchHitOpeners recordingOpeners()
    {
        SearchHitOpeners openers;
        for (const char *type : {"PRODUCT", "CUSTOMER", "BILL", "QUOTATION"}) {
            openers.add(QString::fromLatin1(type), [this, type](QWidget *, const SearchResultItem &) {
                opened.append({QString::fromLatin1(type), window.navigator()->routeCount()});
            });
        }
        return openers;
    }

    QStringList queries() const
    {
        QStringList out;
        for (const RecordedRequest &r : server.requests()) {
            if (r.path == QLatin1String("/search"))
                out.append(QString::fromLatin1(r.rawQuery));
        }
        return out;
    }
};

QLineEdit *field(GlobalSearchDelegate *page)
{
    return page->findChild<QLineEdit *>(QStringLiteral("searchField"));
}

QString message(GlobalSearchDelegate *page)
{
    return page->findChild<QLabel *>(QStringLiteral("searchMessage"))->text();
}

QStringList hits(GlobalSearchDelegate *page)
{
    QStringList out;
    for (QPushButton *hit : page->findChildren<QPushButton *>(QStringLiteral("searchHit")))
        out.append(hit->accessibleName());
    return out;
}

QPushButton *hitOfGroup(GlobalSearchDelegate *page, int index)
{
    return page->findChildren<QPushButton *>(QStringLiteral("searchHit")).at(index);
}

} // namespace

class GlobalSearchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::light().apply(*qApp); }

    void fiveKeystrokesSendOneRequest()
    {
        SearchFixture f;
        GlobalSearchDelegate *page = f.open();
        for (QChar c : QStringLiteral("sugar")) {
            QTest::keyClick(field(page), c.toLatin1());
            f.clock.advance(60);
        }
        f.clock.advance(239);
        QCOMPARE(page->bodyState(), BodyState::Waiting);
        QTest::qWait(0);
        QVERIFY(f.queries().isEmpty());
        f.clock.advance(1);
        QTRY_COMPARE(page->bodyState(), BodyState::Results);
        QCOMPARE(f.queries(), QStringList{"q=sugar"});
        QCOMPARE(hits(page), (QStringList{"sugar", "sugar", "sugar", "sugar"}));
    }

    void spacesGiveTheHint()
    {
        SearchFixture f;
        GlobalSearchDelegate *page = f.open();
        QTest::keyClicks(field(page), QStringLiteral("   "));
        f.clock.advance(1000);
        QTest::qWait(0);
        QCOMPARE(page->bodyState(), BodyState::Hint);
        QCOMPARE(message(page), QStringLiteral("Search products, customers, bills, and quotations."));
        QVERIFY(f.queries().isEmpty());
    }

    void clearingWithinTheDebounceSendsNothing_data()
    {
        QTest::addColumn<bool>("clearButton");
        QTest::newRow("clear button") << true;
        QTest::newRow("edited down to blank") << false;
    }

    void clearingWithinTheDebounceSendsNothing()
    {
        QFETCH(bool, clearButton);
        SearchFixture f;
        GlobalSearchDelegate *page = f.open();
        QTest::keyClicks(field(page), QStringLiteral("salt"));
        f.clock.advance(100);
        if (clearButton) {
            page->findChild<QToolButton *>(QStringLiteral("searchClear"))->click();
        } else {
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(field(page), Qt::Key_Backspace);
        }
        QVERIFY(field(page)->text().isEmpty());
        f.clock.advance(1000);
        QTest::qWait(0);
        QCOMPARE(page->bodyState(), BodyState::Hint);
        QVERIFY(f.queries().isEmpty());
    }

    void retypingTheLastTextSearchesAgain()
    {
        SearchFixture f;
        GlobalSearchDelegate *page = f.open();
        QTest::keyClicks(field(page), QStringLiteral("salt"));
        f.clock.advance(300);
        QTRY_COMPARE(page->bodyState(), BodyState::Results);
        page->findChild<QToolButton *>(QStringLiteral("searchClear"))->click();
        QTest::keyClicks(field(page), QStringLiteral("salt"));
        QCOMPARE(page->bodyState(), BodyState::Waiting);
        f.clock.advance(300);
        QTRY_COMPARE(f.queries().size(), 2);
        QTRY_COMPARE(page->bodyState(), BodyState::Results);
    }

    // The older reply comes last and is dropped.
    void outOfOrderRepliesShowTheLatest()
    {
        SearchFixture f;
        GlobalSearchDelegate *page = f.open();
        QTest::keyClicks(field(page), QStringLiteral("slow"));
        f.clock.advance(300);
        QTRY_COMPARE(f.slow.waiting(), 1);
        field(page)->setText(QStringLiteral("fast"));
        f.clock.advance(300);
        QTRY_COMPARE(page->bodyState(), BodyState::Results);
        QCOMPARE(hits(page).first(), QStringLiteral("fast"));
        int finished = 0;
        QObject::connect(&sharedNetworkAccessManager(), &QNetworkAccessManager::finished, page,
                         [&finished] { ++finished; });
        f.slow.open();
        QTRY_COMPARE(finished, 1);
        // The reply's task resumes from the event loop.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(hits(page), (QStringList{"fast", "fast", "fast", "fast"}));
        QCOMPARE(page->bodyState(), BodyState::Results);
    }

    // A hit shows its title and subtitle whole, one under the other, inside its row.
    void hitsShowTheirTextsWhole()
    {
        SearchFixture f;
        GlobalSearchDelegate *page = f.open();
        QTest::keyClicks(field(page), QStringLiteral("sub Aashirvaad Atta 5kg"));
        f.clock.advance(300);
        QTRY_COMPARE(page->bodyState(), BodyState::Results);
        QTest::qWait(0);
        for (QPushButton *hit : page->findChildren<QPushButton *>(QStringLiteral("searchHit"))) {
            QList<QLabel *> texts;
            for (QLabel *label : hit->findChildren<QLabel *>()) {
                if (!label->text().isEmpty())
                    texts.append(label);
            }
            QCOMPARE(texts.size(), 2);
            const QRect title = texts.at(0)->geometry();
            const QRect subtitle = texts.at(1)->geometry();
            QVERIFY2(title.height() >= texts.at(0)->fontMetrics().height()
                         && subtitle.height() >= texts.at(1)->fontMetrics().height(),
                     qPrintable(QStringLiteral("title %1 px, subtitle %2 px, row %3 px")
                                    .arg(title.height()).arg(subtitle.height()).arg(hit->height())));
            QVERIFY(title.bottom() < subtitle.top());
            QVERIFY(hit->rect().contains(title) && hit->rect().contains(subtitle));
        }
    }

    void outcomes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<BodyState>("state");
        QTest::addColumn<QString>("shown");
        QTest::newRow("all empty") << "none" << BodyState::NoResults << "No results.";
        QTest::newRow("no quotations member") << "noquot" << BodyState::Failed << "Search failed.";
        QTest::newRow("server error") << "!500" << BodyState::Failed << "Search is unavailable right now.";
    }

    void outcomes()
    {
        QFETCH(QString, text);
        QFETCH(BodyState, state);
        QFETCH(QString, shown);
        SearchFixture f;
        GlobalSearchDelegate *page = f.open();
        QTest::keyClicks(field(page), text);
        f.clock.advance(300);
        QTRY_COMPARE(page->bodyState(), state);
        QCOMPARE(message(page), shown);
    }

    void textIsFormEncodedUntrimmed()
    {
        SearchFixture f;
        GlobalSearchDelegate *page = f.open();
        QTest::keyClicks(field(page), QStringLiteral("tea cup "));
        f.clock.advance(300);
        QTRY_COMPARE(f.queries(), QStringList{"q=tea+cup+"});
    }

    void hitClosesThePageBeforeItsOpener_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("type");
        QTest::newRow("product") << 0 << "PRODUCT";
        QTest::newRow("customer") << 1 << "CUSTOMER";
        QTest::newRow("bill") << 2 << "BILL";
        QTest::newRow("quotation") << 3 << "QUOTATION";
    }

    void hitClosesThePageBeforeItsOpener()
    {
        QFETCH(int, index);
        QFETCH(QString, type);
        SearchFixture f;
        GlobalSearchDelegate *page = f.open(f.recordingOpeners());
        QTest::keyClicks(field(page), QStringLiteral("salt"));
        f.clock.advance(300);
        QTRY_COMPARE(page->bodyState(), BodyState::Results);
        hitOfGroup(page, index)->click();
        QCOMPARE(f.opened, (QList<QPair<QString, int>>{{type, 1}}));
    }

    // From the field Down reaches the first hit, Up and Down walk the hits (Up from the first goes
    // back to the field), and Enter opens the focused one.
    void arrowsWalkTheHitsAndEnterOpensOne()
    {
        SearchFixture f;
        GlobalSearchDelegate *page = f.open(f.recordingOpeners());
        QTest::keyClicks(field(page), QStringLiteral("salt"));
        f.clock.advance(300);
        QTRY_COMPARE(page->bodyState(), BodyState::Results);
        const auto focused = [page] { return QApplication::focusWidget(); };
        QTest::keyClick(field(page), Qt::Key_Down);
        QCOMPARE(focused(), static_cast<QWidget *>(hitOfGroup(page, 0)));
        QTest::keyClick(focused(), Qt::Key_Up);
        QCOMPARE(focused(), static_cast<QWidget *>(field(page)));
        QTest::keyClick(field(page), Qt::Key_Down);
        QTest::keyClick(focused(), Qt::Key_Down);
        QTest::keyClick(focused(), Qt::Key_Down);
        QTest::keyClick(focused(), Qt::Key_Down);
        QTest::keyClick(focused(), Qt::Key_Down); // the last hit stays
        QCOMPARE(focused(), static_cast<QWidget *>(hitOfGroup(page, 3)));
        QTest::keyClick(focused(), Qt::Key_Up);
        QTest::keyClick(focused(), Qt::Key_Up);
        QCOMPARE(focused(), static_cast<QWidget *>(hitOfGroup(page, 1)));
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(f.opened, (QList<QPair<QString, int>>{{QStringLiteral("CUSTOMER"), 1}}));
    }

    void unknownTypeOnlyCloses()
    {
        SearchFixture f;
        SearchHitOpeners openers = f.recordingOpeners();
        GlobalSearchDelegate *page = f.open(SearchHitOpeners());
        QTest::keyClicks(field(page), QStringLiteral("salt"));
        f.clock.advance(300);
        QTRY_COMPARE(page->bodyState(), BodyState::Results);
        hitOfGroup(page, 0)->click();
        QCOMPARE(f.window.navigator()->routeCount(), 1);
        QVERIFY(!openers.open(f.shell, SearchResultItem{QStringLiteral("INVOICE"), "x", "x", std::nullopt}));
        QVERIFY(f.opened.isEmpty());
    }

    void standInsOpenTheirPlaces_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::newRow("product") << 0 << "Products" << "";
        QTest::newRow("customer") << 1 << "" << "salt — Party Ledger";
    }

    void standInsOpenTheirPlaces()
    {
        QFETCH(int, index);
        QFETCH(QString, title);
        QFETCH(QString, body);
        SearchFixture f;
        GlobalSearchDelegate *page = f.open(appSearchHitOpeners(f.doubles.session));
        QTest::keyClicks(field(page), QStringLiteral("salt"));
        f.clock.advance(300);
        QTRY_COMPARE(page->bodyState(), BodyState::Results);
        hitOfGroup(page, index)->click();
        QTRY_COMPARE(f.window.navigator()->routeCount(), 2);
        QWidget *top = f.window.navigator()->topContent();
        QVERIFY(!qobject_cast<GlobalSearchDelegate *>(top));
        auto *pageOpened = qobject_cast<TitledPage *>(top);
        QCOMPARE(pageOpened ? pageOpened->title() : QString(), title);
        if (index == 0) {
            // The products page reads the store through a scope of its own.
            auto *scope = qobject_cast<OrganizationScope *>(pageOpened->body());
            QVERIFY(scope);
            QCOMPARE(&scope->controller(), &f.controller);
            QVERIFY(scope->findChild<ProductsScreen *>());
            return;
        }
        // A customer opens that customer's statement.
        auto *sheetTitle = top->findChild<QLabel *>(QStringLiteral("partyLedgerTitle"));
        QVERIFY(sheetTitle);
        QCOMPARE(sheetTitle->text(), body);
    }

    void documentHitsOpenTheirInvoice_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("path");
        QTest::newRow("bill") << 2 << "/bills/b1/invoice";
        QTest::newRow("quotation") << 3 << "/quotations/q1/invoice";
    }

    void documentHitsOpenTheirInvoice()
    {
        QFETCH(int, index);
        QFETCH(QString, path);
        SearchFixture f;
        GlobalSearchDelegate *page = f.open(appSearchHitOpeners(f.doubles.session));
        QTest::keyClicks(field(page), QStringLiteral("salt"));
        f.clock.advance(300);
        QTRY_COMPARE(page->bodyState(), BodyState::Results);
        f.server.clearRequests();
        hitOfGroup(page, index)->click();
        QTRY_COMPARE(f.window.navigator()->routeCount(), 2);
        QVERIFY(qobject_cast<InvoicePreviewScreen *>(f.window.navigator()->topContent()));
        QTRY_COMPARE(f.server.requestCount(), 1);
        QCOMPARE(f.server.lastRequest().path, path);
    }
};

TESSALY_TEST(GlobalSearchTest)
#include "test_global_search.moc"
