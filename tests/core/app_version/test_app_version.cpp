/*
 * Runs the start-up version check from the HTTP request to the widget the user ends up seeing.
 * Most tests script a reply on a local server, build an AppVersionGateFixture on its address, let
 * the event loop turn until the gate has stopped loading, and then look at its current widget.
 * Building the fixture starts the check, so the reply has to be registered first. Clicks on the
 * download button land in a recording opener, not on the desktop. The last test replaces the
 * scripted server with the development back-end, which puts both sides of the reply format against
 * each other.
 */
#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "ui/shell/app_version_gate.h"
#include "core/app_version/app_version_repository.h"
#include "ui/layout/loading_screen.h"
#include "ui/theme/app_theme.h"
#include "features/app_version/app_update_required_screen.h"
#include "platform/links/web_link.h"

#include "dev_backend/dev_backend.h"

#include "support/recording_link_opener.h"
#include "support/server_gate.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <httplib.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>

// Reply bodies that hold "//" are written as plain literals: moc takes "//" inside a raw string
// for a comment and then finds no class in this file.
namespace {

// The gate over a repository that talks to baseUrl, with a plain widget standing in for the
// sign-in gate.
struct AppVersionGateFixture {
    // Declared before the gate and so destroyed after it: the update screen inside the gate works
    // on this very object, which is how clicks show up in links.opened.
    RecordingLinkOpener links;
    // Tests compare gate->currentWidget() with this pointer to tell that the user was let in.
    QWidget *child = new QWidget;
    std::unique_ptr<AppVersionGate> gate;

    // The theme is captured by reference and must outlive the fixture; the tests pass *m_theme,
    // which belongs to the test object.
    AppVersionGateFixture(const QString &baseUrl, const AppTheme &theme)
    {
        // The factory holds on to this, so the fixture must stay at its address for as long as the
        // gate lives.
        const auto updateScreen = [this, &theme](std::optional<LatestAppVersion> latest) {
            return new AppUpdateRequiredScreen(std::move(latest), links, theme);
        };
        // No version is passed, so the repository reports its default one, which the tests expect
        // to be 1.1.0.
        gate = std::make_unique<AppVersionGate>(child, updateScreen, theme,
                                                AppVersionRepository(ApiClient(createResilientClient({}), baseUrl)));
        gate->resize(800, 600);
        // A widget counts as visible only when its parents are shown too, so without this the
        // isVisible() checks on the pages would fail.
        gate->show();
    }

    // Null while the loading screen or the child is current. The helpers below pass that null on,
    // so a test can poll them before the reply has come.
    AppUpdateRequiredScreen *screen() const { return qobject_cast<AppUpdateRequiredScreen *>(gate->currentWidget()); }
    // Takes the first push button of any name. That is unambiguous because
    // gateShowsWhatTheReplySays holds the screen to one button at most.
    QPushButton *downloadButton() const { return screen() ? screen()->findChild<QPushButton *>() : nullptr; }
    // Looks the box up by object name. If the screen renamed it, this would return null, and the
    // rows that expect no box would still pass.
    QFrame *notesBox() const
    {
        return screen() ? screen()->findChild<QFrame *>(QStringLiteral("releaseNotes")) : nullptr;
    }
    // The label showing exactly text on the update screen, if any.
    QLabel *label(const QString &text) const
    {
        if (!screen())
            return nullptr;
        const QList<QLabel *> labels = screen()->findChildren<QLabel *>();
        for (QLabel *l : labels) {
            // text() gives back the string as it was set, tags and entities included, so a rich
            // text label has to be asked for by its source.
            if (l->text() == text)
                return l;
        }
        return nullptr;
    }
};

// The body is copied into the handler because the handler runs after this function has returned,
// when the caller's array may be gone.
TestServer::Handler versionReply(int status, QByteArray body)
{
    return [status, text = body.toStdString()](const httplib::Request &, httplib::Response &res) {
        res.status = status;
        res.set_content(text, "application/json");
    };
}

// Has to match the screen's wording to the letter, since label() compares whole texts.
const QString contactText = QStringLiteral("Contact your admin for the latest version.");

} // namespace

class AppVersionTest : public QObject {
    Q_OBJECT

    std::optional<AppTheme> m_theme;
    // Replaced for every test and every data row, so request counts and registered replies start
    // from nothing each time.
    std::unique_ptr<TestServer> m_server;

    // Valid only between init() and cleanup(); outside them the pointer is null.
    TestServer &server() { return *m_server; }

private Q_SLOTS:
    void initTestCase()
    {
        // Must be set before any fixture is built, since they all dereference m_theme.
        m_theme = AppTheme::light();
        m_theme->apply(*qApp);
    }

    void init()
    {
        m_server = std::make_unique<TestServer>();
    }

    void cleanup()
    {
        // Idle pooled connections would hold the server's shutdown for its keep-alive time.
        sharedNetworkAccessManager().clearConnectionCache();
        m_server.reset();
    }

    // The back-end tells versions apart by these exact query bytes.
    void checkStatusAsksForThisVersionAndPlatform()
    {
        // The route is registered by path alone; the query is checked afterwards on the recorded
        // request.
        server().onJson(QStringLiteral("GET"), QStringLiteral("/app-versions/status"), 200,
                      R"({"isBlocked":true,"latestVersion":{"version":"1.2.0","downloadUrl":null,"releaseNotes":"Fixes"}})");
        const AppVersionRepository repository(ApiClient(createResilientClient({}), server().baseUrl()));

        const auto outcome = runTask(repository.checkStatus(QStringLiteral("DESKTOP")));
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        const RecordedRequest request = server().lastRequest();
        QCOMPARE(request.method, QStringLiteral("GET"));
        // 1.1.0 is the repository's default version. It is written out again in
        // gateAgainstTheDevelopmentBackEnd_data, and both places have to follow when the app's
        // version changes.
        QCOMPARE(request.target, QByteArray("/app-versions/status?version=1.1.0&platform=DESKTOP"));
        QVERIFY2(!request.hasHeader("Authorization"), "the version check is made before sign-in, without a token");

        // There is a value to dereference only because the failed() check above has already
        // returned on an error.
        const AppVersionStatus status = *outcome.value;
        QVERIFY(status.isBlocked);
        QVERIFY(status.latestVersion.has_value());
        QCOMPARE(status.latestVersion->version, QStringLiteral("1.2.0"));
        // A JSON null has to arrive as an empty optional, not as an empty string.
        QVERIFY(!status.latestVersion->downloadUrl.has_value());
        QCOMPARE(status.latestVersion->releaseNotes, std::optional<QString>(QStringLiteral("Fixes")));
    }

    // A version value with reserved characters must not break the query.
    void checkStatusEncodesTheVersion()
    {
        server().onJson(QStringLiteral("GET"), QStringLiteral("/app-versions/status"), 200, R"({"isBlocked":false})");
        // The second argument takes the place of the default version.
        const AppVersionRepository repository(ApiClient(createResilientClient({}), server().baseUrl()),
                                              QStringLiteral("2.0 beta&x=1"));
        const auto outcome = runTask(repository.checkStatus(QStringLiteral("DESKTOP")));
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        // The space becomes +, & becomes %26 and = becomes %3D, so "2.0 beta&x=1" stays one value.
        // Unencoded, the back-end would read version "2.0 beta" and a separate parameter x.
        QCOMPARE(server().lastRequest().rawQuery, QByteArray("version=2.0+beta%26x%3D1&platform=DESKTOP"));
    }

    // The rule behind the rows: only a successful reply whose isBlocked is the JSON boolean true
    // blocks the app. Anything else lets the user in, so a broken back-end cannot lock people out.
    void gateShowsWhatTheReplySays_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("notesBox");
        QTest::addColumn<bool>("downloadButton");

        // The three flags at the end of each row are blocked, notes box and download button. The
        // last two are not looked at when the first is false.
        QTest::newRow("not blocked") << 200 << QByteArray(R"({"isBlocked":false,"latestVersion":null})") << false
                                     << false << false;
        QTest::newRow("not blocked, whatever latestVersion holds")
            << 200 << QByteArray("{\"isBlocked\":false,\"latestVersion\":{\"version\":\"9.0.0\",\"downloadUrl\":\"https://d.example/x\",\"releaseNotes\":\"New\"}}")
            << false << false << false;
        // latestVersion has the wrong type here, which must not turn a reply that lets the user in
        // into something else.
        QTest::newRow("not blocked, latestVersion of another shape")
            << 200 << QByteArray(R"({"isBlocked":false,"latestVersion":"soon"})") << false << false << false;
        QTest::newRow("isBlocked missing lets the user in")
            << 200 << QByteArray(R"({"latestVersion":{"version":"1.2.0"}})") << false << false << false;
        // The string "true" is not converted to a boolean.
        QTest::newRow("isBlocked not a boolean lets the user in")
            << 200 << QByteArray(R"({"isBlocked":"true"})") << false << false << false;
        QTest::newRow("reply not an object lets the user in") << 200 << QByteArray("[]") << false << false << false;
        QTest::newRow("reply not JSON lets the user in") << 200 << QByteArray("<html>") << false << false << false;
        // The body says blocked, but the status wins: an error reply is not read as an answer.
        QTest::newRow("error status lets the user in")
            << 500 << QByteArray(R"({"isBlocked":true,"message":"down"})") << false << false << false;
        QTest::newRow("blocked without latestVersion") << 200 << QByteArray(R"({"isBlocked":true})") << true << false
                                                       << false;
        QTest::newRow("blocked, latestVersion null")
            << 200 << QByteArray(R"({"isBlocked":true,"latestVersion":null})") << true << false << false;
        // Notes and link are independent: the notes still show when there is nothing to download.
        QTest::newRow("blocked, no download link")
            << 200 << QByteArray(R"({"isBlocked":true,"latestVersion":{"version":"1.2.0","releaseNotes":"Fixes"}})")
            << true << true << false;
        // A button that can do nothing is no way to the update: the admin text shows instead.
        QTest::newRow("blocked, blank download link")
            << 200 << QByteArray("{\"isBlocked\":true,\"latestVersion\":{\"version\":\"1.2.0\",\"downloadUrl\":\" \"}}")
            << true << false << false;
        // The doubled backslashes leave \n and \t escapes for the JSON parser, so the notes arrive
        // as spaces, a newline and a tab. Such notes get no box, while the link still gets its
        // button.
        QTest::newRow("blocked, blank release notes")
            << 200
            << QByteArray("{\"isBlocked\":true,\"latestVersion\":{\"version\":\"1.2.0\",\"downloadUrl\":\"https://d.example/x\",\"releaseNotes\":\"  \\n\\t \"}}")
            << true << false << true;
        QTest::newRow("blocked, release notes and link")
            << 200
            << QByteArray("{\"isBlocked\":true,\"latestVersion\":{\"version\":\"1.2.0\",\"downloadUrl\":\"https://d.example/x\",\"releaseNotes\":\"Fixes\"}}")
            << true << true << true;
    }

    void gateShowsWhatTheReplySays()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, blocked);
        QFETCH(bool, notesBox);
        QFETCH(bool, downloadButton);

        server().on(QStringLiteral("GET"), QStringLiteral("/app-versions/status"), versionReply(status, body));
        AppVersionGateFixture f(server().baseUrl(), *m_theme);
        // The check is asynchronous. Until it ends the loading screen is current, and the
        // comparisons below would be made too early.
        QTRY_VERIFY(!f.gate->isLoading());

        QCOMPARE(f.gate->isBlocked(), blocked);
        if (!blocked) {
            QCOMPARE(f.gate->currentWidget(), f.child);
            // Being the current widget is not enough; it must also be on show.
            QVERIFY(f.child->isVisible());
            return;
        }
        // Returns from the test on failure, which keeps the dereferences of screen() below from
        // meeting a null.
        QVERIFY(f.screen());
        QVERIFY(f.screen()->isVisible());
        QVERIFY(!f.child->isVisible());
        QVERIFY(f.label(QStringLiteral("Update required")));
        QVERIFY(f.label(QStringLiteral("This version of the app has a known issue and can no longer be used. "
                                       "Please download the latest version to continue.")));
        // The flags say whether the part exists at all, so a box that is merely hidden would count
        // as present.
        QCOMPARE(f.notesBox() != nullptr, notesBox);
        QCOMPARE(f.downloadButton() != nullptr, downloadButton);
        // Without a link there is nothing to press: the screen says whom to ask instead.
        QCOMPARE(f.label(contactText) != nullptr, !downloadButton);
        if (downloadButton)
            QCOMPARE(f.downloadButton()->text(), QStringLiteral("Download the latest version"));
        // No way past the screen.
        QCOMPARE(f.screen()->findChildren<QPushButton *>().size(), downloadButton ? 1 : 0);
    }

    // Notes come from the back-end: shown unchanged and never as markup.
    void releaseNotesAreShownAsPlainText()
    {
        server().onJson(QStringLiteral("GET"), QStringLiteral("/app-versions/status"), 200,
                      R"({"isBlocked":true,"latestVersion":{"version":"<i>1.2.0</i>","releaseNotes":"  Faster <b>printing</b>.\nFixes."}})");
        AppVersionGateFixture f(server().baseUrl(), *m_theme);
        QTRY_VERIFY(!f.gate->isLoading());
        QVERIFY(f.notesBox());

        // The reply's raw string holds a JSON \n escape that parses to the same newline as the one
        // in this literal. Leading spaces and tags must come through untouched.
        QLabel *notes = f.label(QStringLiteral("  Faster <b>printing</b>.\nFixes."));
        QVERIFY(notes);
        // Matching text alone proves nothing here: under QLabel's default AutoText the <b> would
        // be taken as formatting while text() still returned the same string.
        QCOMPARE(notes->textFormat(), Qt::PlainText);
        // The heading is rich text with its own <b>, so the version has to be escaped:
        // <i>1.2.0</i> turns into &lt;i&gt;1.2.0&lt;/i&gt; and is displayed literally.
        QVERIFY(f.label(QStringLiteral("What's new in <b>&lt;i&gt;1.2.0&lt;/i&gt;</b>")));
    }

    void failedRequestLetsTheUserIn()
    {
        // Read while the server is still running. Once it has stopped, nothing listens at this
        // address, and the check ends in a transport error instead of an HTTP status.
        const QString deadUrl = server().baseUrl();
        server().stop();
        AppVersionGateFixture f(deadUrl, *m_theme);
        QTRY_VERIFY(!f.gate->isLoading());
        QVERIFY(!f.gate->isBlocked());
        QCOMPARE(f.gate->currentWidget(), f.child);
    }

    // Nothing of the sign-in gate may show before the back-end has answered.
    void loadingScreenUntilTheReplyComes()
    {
        ServerGate hold;
        server().on(QStringLiteral("GET"), QStringLiteral("/app-versions/status"),
                  [&hold](const httplib::Request &, httplib::Response &res) {
                      hold.wait();
                      res.set_content(R"({"isBlocked":false})", "application/json");
                  });
        AppVersionGateFixture f(server().baseUrl(), *m_theme);
        // One waiting handler means the request has reached the server, so the loading state below
        // is seen with the check truly under way.
        QTRY_COMPARE(hold.waiting(), 1);
        QVERIFY(f.gate->isLoading());
        QVERIFY(qobject_cast<LoadingScreen *>(f.gate->currentWidget()));
        QVERIFY(!f.child->isVisible());

        hold.open();
        QTRY_VERIFY(!f.gate->isLoading());
        QCOMPARE(f.gate->currentWidget(), f.child);
        // Showing the gate and swapping its pages must not send a second check.
        QCOMPARE(server().requestCount(), 1);
    }

    // The check's reply may come after the window has gone.
    void gateDestroyedDuringTheCheck()
    {
        ServerGate hold;
        server().on(QStringLiteral("GET"), QStringLiteral("/app-versions/status"),
                  [&hold](const httplib::Request &, httplib::Response &res) {
                      hold.wait();
                      // A blocked reply is the one that would build an update screen, so it is the
                      // one that can expose a continuation running after the gate has gone.
                      res.set_content(R"({"isBlocked":true})", "application/json");
                  });
        // On the heap so that it can be destroyed in the middle of the test.
        auto f = std::make_unique<AppVersionGateFixture>(server().baseUrl(), *m_theme);
        QTRY_COMPARE(hold.waiting(), 1);
        // The gate goes before hold.open(), which guarantees that the reply comes too late.
        f.reset();
        hold.open();
        // The late reply is read and dropped, and no update screen turns up anywhere.
        QTRY_VERIFY(sharedNetworkAccessManager().findChildren<QNetworkReply *>().isEmpty());
        // Covers widgets without a parent too, so a stray screen that was never placed in a gate
        // would be found.
        const QList<QWidget *> widgets = QApplication::allWidgets();
        QVERIFY(std::none_of(widgets.begin(), widgets.end(),
                             [](QWidget *w) { return qobject_cast<AppUpdateRequiredScreen *>(w); }));
    }

    void downloadOpensTheLinkInAnExternalApplication()
    {
        server().onJson(QStringLiteral("GET"), QStringLiteral("/app-versions/status"), 200,
                      "{\"isBlocked\":true,\"latestVersion\":{\"version\":\"1.2.0\",\"downloadUrl\":\"https://downloads.example.com/tessaly/1.2.0?os=windows\"}}");
        AppVersionGateFixture f(server().baseUrl(), *m_theme);
        // The button is null until the blocked reply has been shown, so this one wait covers both
        // the check and the screen.
        QTRY_VERIFY(f.downloadButton());

        QTest::mouseClick(f.downloadButton(), Qt::LeftButton);
        QCOMPARE(f.links.opened.size(), 1);
        QCOMPARE(f.links.opened.first().url, QUrl(QStringLiteral("https://downloads.example.com/tessaly/1.2.0?os=windows")));
        QCOMPARE(f.links.opened.first().mode, LinkOpener::Mode::ExternalApplication);
        // It stays on the update screen, and a refused link changes nothing either.
        QVERIFY(f.screen());
        // The opener now refuses links but still records them, hence the count of 2 after the
        // second click.
        f.links.accept = false;
        QTest::mouseClick(f.downloadButton(), Qt::LeftButton);
        QCOMPARE(f.links.opened.size(), 2);
        QVERIFY(f.screen());
        QVERIFY(f.gate->isBlocked());
    }

    // A link from the back-end could otherwise run script or open a local file.
    void downloadOpensOnlyWebLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)");
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
        QTest::newRow("custom scheme") << QStringLiteral("ms-settings:network");
    }

    // The button does appear for these links, as they are not blank; the refusal happens at the
    // click.
    void downloadOpensOnlyWebLinks()
    {
        QFETCH(QString, link);
        // Built through Json so that the link is escaped properly, whatever characters a row puts
        // in it.
        Json body = Json::object();
        body["isBlocked"] = true;
        body["latestVersion"] = Json::object({{"version", "1.2.0"}, {"downloadUrl", link.toStdString()}});
        server().onJson(QStringLiteral("GET"), QStringLiteral("/app-versions/status"), 200,
                      QByteArray::fromStdString(body.dump()));
        AppVersionGateFixture f(server().baseUrl(), *m_theme);
        QTRY_VERIFY(f.downloadButton());

        QTest::mouseClick(f.downloadButton(), Qt::LeftButton);
        // Nothing is recorded, so the link was stopped before it reached the opener. A link
        // refused by the opener itself would have been listed.
        QVERIFY(f.links.opened.isEmpty());
        QVERIFY(f.screen());
    }

    void webLinkAcceptsOnlyHttpAndHttps_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("url"); // empty when refused

        QTest::newRow("https") << QStringLiteral("https://example.com/a?b=c") << QStringLiteral("https://example.com/a?b=c");
        QTest::newRow("http") << QStringLiteral("http://127.0.0.1:8787/x") << QStringLiteral("http://127.0.0.1:8787/x");
        // QUrl lowers the case of scheme and host, so the accepted address differs from the text
        // that was given.
        QTest::newRow("scheme in capitals") << QStringLiteral("HTTPS://Example.com/") << QStringLiteral("https://example.com/");
        QTest::newRow("surrounding spaces") << QStringLiteral("  https://example.com/  ") << QStringLiteral("https://example.com/");
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(document.cookie)") << QString();
        QTest::newRow("javascript in capitals") << QStringLiteral("JavaScript:alert(1)") << QString();
        QTest::newRow("file") << QStringLiteral("file:///C:/Windows/System32/calc.exe") << QString();
        QTest::newRow("data") << QStringLiteral("data:text/html,<script>alert(1)</script>") << QString();
        QTest::newRow("whatsapp scheme") << QStringLiteral("whatsapp://send?phone=1") << QString();
        // Without a scheme QUrl reads the whole text as a relative path, host name included.
        QTest::newRow("no scheme") << QStringLiteral("example.com/download") << QString();
        QTest::newRow("scheme-relative") << QStringLiteral("//example.com/download") << QString();
        // The scheme is right, but the third slash already starts the path and leaves the host
        // empty.
        QTest::newRow("https without host") << QStringLiteral("https:///path") << QString();
        QTest::newRow("not a URL") << QStringLiteral("https://exa mple.com") << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void webLinkAcceptsOnlyHttpAndHttps()
    {
        QFETCH(QString, link);
        QFETCH(QString, url);
        // A refused link gives an empty QUrl.
        QCOMPARE(webLinkUrl(link), url.isEmpty() ? QUrl() : QUrl(url));

        RecordingLinkOpener opener;
        QCOMPARE(openWebLink(opener, link, LinkOpener::Mode::PlatformDefault), !url.isEmpty());
        // openWebLink returning false is not enough: a refused link must not have been handed to
        // the opener either.
        QCOMPARE(opener.opened.size(), url.isEmpty() ? 0 : 1);
    }

    // The development back-end and the client must agree on the reply's field names.
    void gateAgainstTheDevelopmentBackEnd_data()
    {
        QTest::addColumn<QString>("blockedVersion");
        QTest::addColumn<bool>("blocked");
        QTest::newRow("nothing blocked") << QString() << false;
        QTest::newRow("another version blocked") << QStringLiteral("1.0.0") << false;
        // Equals the version the client reports, while 1.0.0 in the row above does not, so only
        // this row may block.
        QTest::newRow("this version blocked") << QStringLiteral("1.1.0") << true;
    }

    void gateAgainstTheDevelopmentBackEnd()
    {
        QFETCH(QString, blockedVersion);
        QFETCH(bool, blocked);
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        // Set before the store is moved into the back-end; afterwards this object no longer holds
        // the data being served.
        store.blockedAppVersion = blockedVersion.toStdString();
        devbackend::DevBackend backend(std::move(store));
        // Keeps the back-end's log lines out of the test output.
        backend.setLogger([](const std::string &) {});
        const int port = backend.start();
        QVERIFY(port > 0);
        // Let the back-end stop without waiting out the client's pooled connection.
        const struct DropPool {
            // Locals are destroyed in reverse order: the fixture, then this, then the back-end. It
            // also runs when a failed check or the early return leaves the function. cleanup()
            // would clear the pool too late, since the back-end is gone by then.
            ~DropPool() { sharedNetworkAccessManager().clearConnectionCache(); }
        } dropPool;

        AppVersionGateFixture f(QStringLiteral("http://127.0.0.1:%1").arg(port), *m_theme);
        QTRY_VERIFY(!f.gate->isLoading());
        QCOMPARE(f.gate->isBlocked(), blocked);
        if (!blocked)
            return;
        QVERIFY(f.notesBox());
        QVERIFY(f.downloadButton());
        QTest::mouseClick(f.downloadButton(), Qt::LeftButton);
        QCOMPARE(f.links.opened.size(), 1);
        // The port was chosen at start, so finding it in the opened link shows that the address
        // came from this back-end's reply.
        QCOMPARE(f.links.opened.first().url.port(), port);
    }
};

TESSALY_TEST(AppVersionTest)
#include "test_app_version.moc"
