#include "core/api/network_error.h"
#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "ui/shell/offline_barrier.h"
#include "ui/shell/offline_overlay.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/theme/app_theme.h"
#include "platform/ui/main_window.h"
#include "platform/ui/navigator.h"
#include "platform/ui/top_layer.h"

#include "support/accessibility_recorder.h"
#include "support/fake_app_lifecycle.h"
#include "support/fake_connectivity_monitor.h"
#include "support/manual_clock.h"
#include "support/server_gate.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <httplib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include <atomic>
#include <memory>
#include <optional>

using Connection = ConnectivityMonitor::Connection;

namespace {

// What became of the probes' HTTP clients.
struct ClientLog {
    int created = 0;
    int sent = 0;
    int settled = 0; // requests that got a reply or failed
    int closed = 0;
    // The network is down: requests fail as they do with no route to the back-end.
    bool unreachable = false;
};

// A real client that reports to the log.
class TrackedClient : public HttpClient {
public:
    TrackedClient(std::shared_ptr<HttpClient> inner, std::shared_ptr<ClientLog> log)
        : m_inner(std::move(inner))
        , m_log(std::move(log))
    {
    }

    QCoro::Task<HttpResponse> send(HttpRequest request) override
    {
        const std::shared_ptr<HttpClient> inner = m_inner;
        const std::shared_ptr<ClientLog> log = m_log;
        ++log->sent;
        if (log->unreachable) {
            ++log->settled;
            throw NetworkError(QStringLiteral("Network unreachable"), QNetworkReply::UnknownNetworkError);
        }
        try {
            HttpResponse response = co_await inner->send(std::move(request));
            ++log->settled;
            co_return response;
        } catch (...) {
            ++log->settled;
            throw;
        }
    }

    QCoro::Task<HttpResponse> sendMultipart(MultipartRequest request) override
    {
        return m_inner->sendMultipart(std::move(request));
    }

    void close() override
    {
        ++m_log->closed;
        m_inner->close();
    }

private:
    std::shared_ptr<HttpClient> m_inner;
    std::shared_ptr<ClientLog> m_log;
};

// The main window with a text field and a button as its page, and the overlay in its top layer.
struct Harness {
    // Shared with the probes' clients, whose requests may outlive the harness's view of it.
    std::shared_ptr<ManualClock> sharedClock = std::make_shared<ManualClock>();
    ManualClock &clock = *sharedClock;
    FakeConnectivityMonitor monitor;
    FakeAppLifecycle lifecycle;
    MainWindow window{clock};
    QLineEdit *field;
    QPushButton *button;
    int clicks = 0;
    std::shared_ptr<ClientLog> log = std::make_shared<ClientLog>();
    QPointer<OfflineOverlay> overlay;

    Harness(const QString &baseUrl, const AppTheme &theme, const QList<Connection> &initial = {Connection::WiFi},
            bool reachable = true)
    {
        log->unreachable = !reachable;
        auto *home = new QWidget;
        auto *layout = new QVBoxLayout(home);
        field = new QLineEdit(home);
        button = new QPushButton(QStringLiteral("Save"), home);
        layout->addWidget(field);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, button, [this] { ++clicks; });
        window.navigator()->setHome(home);
        window.resize(900, 700);
        window.show();

        monitor.setCurrent(initial);
        overlay = new OfflineOverlay(
            *window.navigator()->topLayer(), monitor, lifecycle, clock, theme,
            [clock = sharedClock, log = log] {
                ++log->created;
                return std::make_shared<TrackedClient>(createResilientClient({}, clock), log);
            },
            baseUrl);
    }

    bool barrierShown() const { return overlay->barrier()->isVisible(); }
    // Every probe sent so far has its outcome.
    bool probesSettled() const { return log->settled == log->sent; }
};

TestServer::Handler status(int code)
{
    return [code](const httplib::Request &, httplib::Response &res) { res.status = code; };
}

const QList<int> online{OfflineOverlay::onlineProbePeriodMs};
const QList<int> offline{OfflineOverlay::offlineProbePeriodMs};

} // namespace

class OfflineOverlayTest : public QObject {
    Q_OBJECT

    std::optional<AppTheme> m_theme;
    std::unique_ptr<TestServer> m_server;

    TestServer &server() { return *m_server; }
    const AppTheme &theme() const { return *m_theme; }

private Q_SLOTS:
    void initTestCase()
    {
        m_theme = AppTheme::light();
        m_theme->apply(*qApp);
    }

    void init()
    {
        m_server = std::make_unique<TestServer>();
        server().on(QStringLiteral("GET"), QStringLiteral("/health"), status(200));
    }

    void cleanup()
    {
        // Idle pooled connections would hold the server's shutdown for its keep-alive time.
        sharedNetworkAccessManager().clearConnectionCache();
        m_server.reset();
    }

    // The system's word on the network is no proof: a network without a default route is
    // "disconnected" while the back-end answers on it. At start the back-end is asked first, and
    // only a probe without a reply raises the barrier.
    void startAsksTheBackEndWhateverTheSystemSays_data()
    {
        QTest::addColumn<QList<Connection>>("connections");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("none, back-end answers") << QList<Connection>{Connection::None} << true;
        QTest::newRow("empty list, back-end answers") << QList<Connection>{} << true;
        QTest::newRow("only none entries, back-end answers")
            << QList<Connection>{Connection::None, Connection::None} << true;
        QTest::newRow("none, nothing answers") << QList<Connection>{Connection::None} << false;
        QTest::newRow("wifi, back-end answers") << QList<Connection>{Connection::WiFi} << true;
        QTest::newRow("wifi, nothing answers") << QList<Connection>{Connection::WiFi} << false;
        QTest::newRow("none beside ethernet") << QList<Connection>{Connection::None, Connection::Ethernet} << true;
    }

    void startAsksTheBackEndWhateverTheSystemSays()
    {
        QFETCH(QList<Connection>, connections);
        QFETCH(bool, reachable);
        Harness h(server().baseUrl(), theme(), connections, reachable);

        QCOMPARE(h.log->sent, 1);
        QTRY_VERIFY(h.probesSettled());
        QCOMPARE(h.overlay->isOffline(), !reachable);
        QCOMPARE(h.barrierShown(), !reachable);
        QCOMPARE(h.clock.activeIntervals(), reachable ? online : ::offline);
    }

    // Losing every network raises the barrier once a probe confirms it, even in the background,
    // and not at all while the back-end still answers.
    void noneEventAsksTheBackEnd_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<Qt::ApplicationState>("state");
        QTest::newRow("gone, in front") << false << Qt::ApplicationActive;
        QTest::newRow("gone, in the background") << false << Qt::ApplicationInactive;
        QTest::newRow("still answering") << true << Qt::ApplicationActive;
    }

    void noneEventAsksTheBackEnd()
    {
        QFETCH(bool, reachable);
        QFETCH(Qt::ApplicationState, state);
        Harness h(server().baseUrl(), theme());
        QTRY_VERIFY(h.probesSettled());
        QVERIFY(!h.barrierShown());
        if (state != Qt::ApplicationActive)
            h.lifecycle.setState(state);

        h.log->unreachable = !reachable;
        h.monitor.report({Connection::None});
        QCOMPARE(h.log->sent, 2);
        QTRY_VERIFY(h.probesSettled());
        QCOMPARE(h.overlay->isOffline(), !reachable);
        QCOMPARE(h.barrierShown(), !reachable);
        // A change of state starts the timer at its period, in the background too.
        if (!reachable)
            QCOMPARE(h.clock.activeIntervals(), offline);
        QCOMPARE(h.overlay->barrier()->geometry(), h.window.navigator()->rect());
    }

    void failedProbeShowsTheBarrier()
    {
        const QString deadUrl = server().baseUrl();
        server().stop();
        Harness h(deadUrl, theme());
        QVERIFY(!h.barrierShown());
        QTRY_VERIFY(h.barrierShown());
        QVERIFY(h.overlay->isOffline());
    }

    // Any answer proves the back-end is reachable, an error status too.
    void anyReplyLiftsTheBarrier_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("200") << 200;
        QTest::newRow("204") << 204;
        QTest::newRow("404") << 404;
        QTest::newRow("500") << 500;
        QTest::newRow("503") << 503;
    }

    void anyReplyLiftsTheBarrier()
    {
        QFETCH(int, code);
        server().on(QStringLiteral("GET"), QStringLiteral("/health"), status(code));
        Harness h(server().baseUrl(), theme(), {Connection::None}, false);
        QTRY_VERIFY(h.barrierShown());

        h.log->unreachable = false;
        h.monitor.report({Connection::WiFi});
        QCOMPARE(h.log->sent, 2);
        QTRY_VERIFY(!h.overlay->isOffline());
        QVERIFY(!h.barrierShown());
        QCOMPARE(h.clock.activeIntervals(), online);
    }

    // The probe is not a REST call: it must not look like one to the back-end.
    void probeCarriesNoClientHeaders()
    {
        Harness h(server().baseUrl(), theme());
        QTRY_VERIFY(h.probesSettled());
        QCOMPARE(server().requestCount(), 1);
        const RecordedRequest request = server().lastRequest();
        QCOMPARE(request.method, QStringLiteral("GET"));
        QCOMPARE(request.target, QByteArray("/health"));
        QVERIFY(!request.hasHeader("X-Client-Platform"));
        QVERIFY(!request.hasHeader("Content-Type"));
        QVERIFY(!request.hasHeader("Authorization"));
        QVERIFY(request.body.isEmpty());
    }

    void probePeriodFollowsTheState()
    {
        Harness h(server().baseUrl(), theme());
        QTRY_VERIFY(h.probesSettled());
        QCOMPARE(h.clock.activeIntervals(), online);

        h.clock.advance(OfflineOverlay::onlineProbePeriodMs - 1);
        QCOMPARE(h.log->sent, 1);
        h.clock.advance(1);
        QCOMPARE(h.log->sent, 2);
        QTRY_VERIFY(h.probesSettled());

        h.log->unreachable = true;
        h.monitor.report({Connection::None});
        QCOMPARE(h.log->sent, 3);
        QVERIFY(h.overlay->isOffline());
        QCOMPARE(h.clock.activeIntervals(), offline);
        h.log->unreachable = false;
        h.clock.advance(OfflineOverlay::offlineProbePeriodMs - 1);
        QCOMPARE(h.log->sent, 3);
        h.clock.advance(1);
        QCOMPARE(h.log->sent, 4);
        // The back-end answers the timed probe, whatever the monitor said last.
        QTRY_VERIFY(!h.overlay->isOffline());
        QCOMPARE(h.clock.activeIntervals(), online);
    }

    // A back-end that accepts the request and never answers counts as unreachable after 6 s,
    // and the hanging request is dropped rather than left holding a connection.
    void probeGivesUpAfterSixSeconds()
    {
        ServerGate hold;
        server().on(QStringLiteral("GET"), QStringLiteral("/health"),
                    [&hold](const httplib::Request &, httplib::Response &res) {
                        hold.wait();
                        res.status = 200;
                    });
        Harness h(server().baseUrl(), theme());
        QTRY_COMPARE(hold.waiting(), 1);

        h.clock.advance(OfflineOverlay::probeLimitMs - 1);
        // The server holds its reply, so only work queued by the clock could change anything.
        QCoreApplication::processEvents();
        QVERIFY(!h.overlay->isOffline());
        QCOMPARE(h.log->closed, 0);

        h.clock.advance(1);
        QTRY_VERIFY(h.overlay->isOffline());
        QVERIFY(h.barrierShown());
        // Over while the server still holds its reply: the request was aborted.
        QCOMPARE(hold.waiting(), 1);
        QVERIFY(h.probesSettled());
        QVERIFY(h.log->closed >= 1);
        QCOMPARE(h.clock.activeIntervals(), offline);
    }

    // Two probes overlap when one hangs: the stale one's time-out must not raise the barrier
    // over a back-end that a newer probe has just reached.
    void staleProbeFailureDoesNotRaiseTheBarrier()
    {
        ServerGate hold;
        auto requests = std::make_shared<std::atomic<int>>(0);
        server().on(QStringLiteral("GET"), QStringLiteral("/health"),
                    [&hold, requests](const httplib::Request &, httplib::Response &res) {
                        if ((*requests)++ == 0)
                            hold.wait();
                        res.status = 200;
                    });
        Harness h(server().baseUrl(), theme());
        QTRY_COMPARE(hold.waiting(), 1);

        h.monitor.report({Connection::Ethernet});
        QCOMPARE(h.log->sent, 2);
        QTRY_COMPARE(h.log->settled, 1);

        h.clock.advance(OfflineOverlay::probeLimitMs);
        QTRY_VERIFY(h.probesSettled());
        QVERIFY(!h.overlay->isOffline());
        QVERIFY(!h.barrierShown());
    }

    void noTimedProbeWhileNotResumed_data()
    {
        QTest::addColumn<Qt::ApplicationState>("state");
        QTest::newRow("focus lost") << Qt::ApplicationInactive;
        QTest::newRow("hidden") << Qt::ApplicationHidden;
        QTest::newRow("suspended") << Qt::ApplicationSuspended;
    }

    void noTimedProbeWhileNotResumed()
    {
        QFETCH(Qt::ApplicationState, state);
        Harness h(server().baseUrl(), theme());
        QTRY_VERIFY(h.probesSettled());

        h.lifecycle.setState(state);
        QVERIFY(h.clock.activeIntervals().isEmpty());
        h.clock.advance(60000);
        h.monitor.report({Connection::Ethernet});
        QCOMPARE(h.log->sent, 1);

        h.lifecycle.setState(Qt::ApplicationActive);
        QCOMPARE(h.log->sent, 2);
        QTRY_VERIFY(h.probesSettled());
        QCOMPARE(h.clock.activeIntervals(), online);

        // Losing the network while in the background still asks, so the barrier shows, and the
        // change starts the timer at its offline period.
        h.lifecycle.setState(state);
        h.log->unreachable = true;
        h.monitor.report({Connection::None});
        QCOMPARE(h.log->sent, 3);
        QVERIFY(h.barrierShown());
        QCOMPARE(h.clock.activeIntervals(), offline);
    }

    // The barrier covers a page whose field still holds the focus: typing and clicking must not
    // reach it, the field keeps what was typed before, and the keys held back are counted on the
    // cover instead of vanishing unnoticed.
    void inputDoesNotReachThePageUnderTheBarrier()
    {
        Harness h(server().baseUrl(), theme());
        QTRY_VERIFY(h.probesSettled());
        h.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&h.window));
        h.field->setFocus();
        QTRY_VERIFY(h.field->hasFocus());
        QTest::keyClicks(h.field, QStringLiteral("ab"));
        QCOMPARE(h.field->text(), QStringLiteral("ab"));

        h.log->unreachable = true;
        h.monitor.report({Connection::None});
        QVERIFY(h.barrierShown());
        OfflineBarrier *barrier = h.overlay->barrier();
        QCOMPARE(barrier->heldBackKeys(), 0);
        QTest::keyClicks(h.field, QStringLiteral("cD"));
        QTest::keyClick(h.field, Qt::Key_Shift);
        QCOMPARE(h.field->text(), QStringLiteral("ab"));
        QVERIFY(h.field->hasFocus());
        // "D" is one key with Shift held; Shift alone is no key.
        QCOMPARE(barrier->heldBackKeys(), 2);
        QTest::mouseClick(h.button, Qt::LeftButton);
        QTest::mouseClick(barrier, Qt::LeftButton);
        QCOMPARE(h.clicks, 0);
        QCOMPARE(barrier->heldBackKeys(), 2);
        QVERIFY2(barrier->description().contains(QStringLiteral("2 keys pressed meanwhile were not entered")),
                 qPrintable(barrier->description()));

        h.log->unreachable = false;
        h.monitor.report({Connection::WiFi});
        QTRY_VERIFY(!h.barrierShown());
        QCOMPARE(barrier->heldBackKeys(), 0);
        QTest::keyClicks(h.field, QStringLiteral("e"));
        QTest::mouseClick(h.button, Qt::LeftButton);
        QCOMPARE(h.field->text(), QStringLiteral("abe"));
        QCOMPARE(h.clicks, 1);
    }

    void barrierShowsItsMessageAndNoControls()
    {
        Harness h(server().baseUrl(), theme(), {Connection::None}, false);
        OfflineBarrier *barrier = h.overlay->barrier();
        QTRY_VERIFY(barrier->isVisible());
        QStringList texts;
        for (const QLabel *label : barrier->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                texts.append(label->text());
        }
        QCOMPARE(texts, QStringList({QStringLiteral("No internet connection"),
                                     QStringLiteral("We'll reconnect automatically as soon as you're back online."),
                                     QStringLiteral("Typing is paused until the connection is back. What you typed "
                                                    "before is kept.")}));
        // The badge is drawn only once the barrier shows; it must not show empty.
        int badges = 0;
        for (const QLabel *label : barrier->findChildren<QLabel *>())
            badges += label->pixmap().isNull() ? 0 : 1;
        QCOMPARE(badges, 1);
        QVERIFY(barrier->findChildren<QAbstractButton *>().isEmpty());
        auto *spinner = barrier->findChild<CircularProgressIndicator *>();
        QVERIFY(spinner);
        QVERIFY(spinner->isAnimating());
        // Nearly opaque: the page beneath must not read through.
        const QImage image = barrier->grab().toImage();
        const QColor corner = image.pixelColor(2, 2);
        QVERIFY2(corner.lightness() < 60, qPrintable(corner.name()));
    }

    // A screen reader hears the cover as it appears, by its title and text, finds its texts (and no
    // nameless picture) in the tree, and hears the field that kept the focus once it goes.
    void barrierIsAnnouncedAndReadable()
    {
        Harness h(server().baseUrl(), theme());
        QTRY_VERIFY(h.probesSettled());
        h.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&h.window));
        h.field->setAccessibleName(QStringLiteral("Customer name"));
        h.field->setFocus();
        QTRY_VERIFY(h.field->hasFocus());
        AccessibilityRecorder heard;

        h.log->unreachable = true;
        h.monitor.report({Connection::None});
        QVERIFY(h.barrierShown());
        const QString description = QStringLiteral(
            "We'll reconnect automatically as soon as you're back online. Typing is paused until the connection is "
            "back. What you typed before is kept.");
        bool shown = false;
        bool alerted = false;
        for (const HeardEvent &event : heard.events()) {
            if (event.object != h.overlay->barrier())
                continue;
            QCOMPARE(event.role, QAccessible::Notification);
            QCOMPARE(event.name, QStringLiteral("No internet connection"));
            shown = shown || event.type == QAccessible::ObjectShow;
            alerted = alerted || event.type == QAccessible::Alert;
        }
        QVERIFY2(shown && alerted, qPrintable(heard.transcript()));
        QVERIFY2(heard.suspects().isEmpty(), qPrintable(heard.transcript()));

        QAccessibleInterface *cover = QAccessible::queryAccessibleInterface(h.overlay->barrier());
        QCOMPARE(cover->text(QAccessible::Description), description);
        QStringList inside;
        for (int i = 0; i < cover->childCount(); ++i) {
            QAccessibleInterface *child = cover->child(i);
            QCOMPARE(child->role(), QAccessible::StaticText);
            QCOMPARE(cover->indexOfChild(child), i);
            inside << child->text(QAccessible::Name);
        }
        QCOMPARE(inside.first(), QStringLiteral("No internet connection"));
        QCOMPARE(inside.size(), 3);

        heard.clear();
        h.log->unreachable = false;
        h.clock.advance(OfflineOverlay::offlineProbePeriodMs);
        QTRY_VERIFY(!h.barrierShown());
        QCOMPARE(heard.focusNames(), QStringList{QStringLiteral("Customer name")});
        QVERIFY2(heard.suspects().isEmpty(), qPrintable(heard.transcript()));
    }

    // Disposing of the overlay aborts a probe in flight; its late end must touch nothing.
    void disposingClosesTheProbeClient()
    {
        ServerGate hold;
        server().on(QStringLiteral("GET"), QStringLiteral("/health"),
                    [&hold](const httplib::Request &, httplib::Response &res) {
                        hold.wait();
                        res.status = 200;
                    });
        Harness h(server().baseUrl(), theme());
        QTRY_COMPARE(hold.waiting(), 1);
        QPointer<OfflineBarrier> barrier = h.overlay->barrier();

        delete h.overlay;
        QCOMPARE(h.log->closed, 1);
        QTRY_VERIFY(h.probesSettled());
        QVERIFY(!barrier);
        QVERIFY(!h.window.navigator()->topLayer()->isActive());

        hold.open();
        h.clock.advance(OfflineOverlay::onlineProbePeriodMs);
        QCOMPARE(h.log->sent, 1);
    }
};

TESSALY_TEST(OfflineOverlayTest)
#include "test_offline_overlay.moc"
