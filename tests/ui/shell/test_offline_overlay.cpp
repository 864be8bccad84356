#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "ui/shell/offline_barrier.h"
#include "ui/shell/offline_overlay.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/theme/app_theme.h"
#include "platform/ui/main_window.h"
#include "platform/ui/navigator.h"
#include "platform/ui/top_layer.h"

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

    Harness(const QString &baseUrl, const AppTheme &theme, const QList<Connection> &initial = {Connection::WiFi})
    {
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

    // Starting without any network must not wait for a probe to time out.
    void startingWithoutNetworkShowsTheBarrierAtOnce_data()
    {
        QTest::addColumn<QList<Connection>>("connections");
        QTest::addColumn<bool>("offline");
        QTest::newRow("none") << QList<Connection>{Connection::None} << true;
        QTest::newRow("empty list") << QList<Connection>{} << true;
        QTest::newRow("only none entries") << QList<Connection>{Connection::None, Connection::None} << true;
        QTest::newRow("wifi") << QList<Connection>{Connection::WiFi} << false;
        QTest::newRow("none beside ethernet") << QList<Connection>{Connection::None, Connection::Ethernet} << false;
    }

    void startingWithoutNetworkShowsTheBarrierAtOnce()
    {
        QFETCH(QList<Connection>, connections);
        QFETCH(bool, offline);
        Harness h(server().baseUrl(), theme(), connections);

        QCOMPARE(h.overlay->isOffline(), offline);
        QCOMPARE(h.barrierShown(), offline);
        // With a network the back-end is asked at once; without one there is nobody to ask.
        QCOMPARE(h.log->sent, offline ? 0 : 1);
        QTRY_VERIFY(h.probesSettled());
        QCOMPARE(h.overlay->isOffline(), offline);
        QCOMPARE(h.clock.activeIntervals(), offline ? ::offline : online);
    }

    void noneEventShowsTheBarrierWithoutAProbe()
    {
        Harness h(server().baseUrl(), theme());
        QTRY_VERIFY(h.probesSettled());
        QVERIFY(!h.barrierShown());

        h.monitor.report({Connection::None});
        QVERIFY(h.overlay->isOffline());
        QVERIFY(h.barrierShown());
        QCOMPARE(h.log->sent, 1);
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
        Harness h(server().baseUrl(), theme(), {Connection::None});
        QVERIFY(h.barrierShown());

        h.monitor.report({Connection::WiFi});
        QCOMPARE(h.log->sent, 1);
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

        h.monitor.report({Connection::None});
        QCOMPARE(h.clock.activeIntervals(), offline);
        h.clock.advance(OfflineOverlay::offlineProbePeriodMs - 1);
        QCOMPARE(h.log->sent, 2);
        h.clock.advance(1);
        QCOMPARE(h.log->sent, 3);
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

        // Losing the network while in the background still shows the barrier, and the change
        // starts the timer at its offline period.
        h.lifecycle.setState(state);
        h.monitor.report({Connection::None});
        QVERIFY(h.barrierShown());
        QCOMPARE(h.clock.activeIntervals(), offline);
    }

    // The barrier covers a page whose field still holds the focus: typing and clicking must not
    // reach it.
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

        h.monitor.report({Connection::None});
        QVERIFY(h.barrierShown());
        QTest::keyClicks(h.field, QStringLiteral("cd"));
        QTest::mouseClick(h.button, Qt::LeftButton);
        QTest::mouseClick(h.overlay->barrier(), Qt::LeftButton);
        QCOMPARE(h.field->text(), QStringLiteral("ab"));
        QCOMPARE(h.clicks, 0);

        h.monitor.report({Connection::WiFi});
        QTRY_VERIFY(!h.barrierShown());
        QTest::keyClicks(h.field, QStringLiteral("e"));
        QTest::mouseClick(h.button, Qt::LeftButton);
        QCOMPARE(h.field->text(), QStringLiteral("abe"));
        QCOMPARE(h.clicks, 1);
    }

    void barrierShowsItsMessageAndNoControls()
    {
        Harness h(server().baseUrl(), theme(), {Connection::None});
        OfflineBarrier *barrier = h.overlay->barrier();
        QVERIFY(barrier->isVisible());
        QStringList texts;
        for (const QLabel *label : barrier->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                texts.append(label->text());
        }
        QCOMPARE(texts, QStringList({QStringLiteral("No internet connection"),
                                     QStringLiteral("We'll reconnect automatically as soon as you're back online.")}));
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
