#include "platform/auth/loopback_redirect_listener.h"
#include "platform/auth/system_browser_sign_in.h"
#include "support/manual_clock.h"
#include "support/recording_link_opener.h"
#include "support/recording_system_actions.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

namespace {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

const QString state = QStringLiteral("k3Y_stAte-0123456789abcdefghijklmnopqrstuvw");

QByteArray redirectHead(const QByteArray &lineEnd = "\r\n")
{
    return "GET /?code=4%2F0Ab&state=" + state.toLatin1() + " HTTP/1.1" + lineEnd + "Host: 127.0.0.1" + lineEnd
        + lineEnd;
}

// A raw connection to the listener, for requests no browser would send.
class RawClient {
public:
    explicit RawClient(quint16 port) { m_socket.connectToHost(QHostAddress::LocalHost, port); }

    void send(const QByteArray &bytes) { m_socket.write(bytes); }
    // Waits until the listener closes the connection; what it answered.
    QByteArray answer()
    {
        QByteArray received;
        (void)QTest::qWaitFor([&] {
            received += m_socket.readAll();
            return m_socket.state() == QAbstractSocket::UnconnectedState;
        });
        return received + m_socket.readAll();
    }
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

private:
    QTcpSocket m_socket;
};

} // namespace

class BrowserSignInTest : public QObject {
    Q_OBJECT

    ManualClock clock;
    RecordingLinkOpener links;
    RecordingSystemActions system;

private Q_SLOTS:
    void init()
    {
        links.opened.clear();
        system.broughtToFront = 0;
    }

    // The redirect's URL comes back whole, the browser gets the closing page, the page was
    // opened with the default handler and the window comes back to the front.
    void redirectWithTheStateEndsTheWait()
    {
        SystemBrowserSignIn signIn(links, system, clock);
        const quint16 port = freePort();
        const QUrl callback(QStringLiteral("http://127.0.0.1:%1").arg(port));
        auto outcome = startTask(signIn.authenticate(QUrl(QStringLiteral("https://idp.example/auth?x=1")), callback, state));

        QCOMPARE(links.opened.size(), 1);
        QCOMPARE(links.opened.front().url, QUrl(QStringLiteral("https://idp.example/auth?x=1")));
        QCOMPARE(links.opened.front().mode, LinkOpener::Mode::PlatformDefault);

        QNetworkAccessManager nam;
        const QString target = QStringLiteral("/?code=4%2F0Ab&scope=email&state=") + state;
        QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(callback.toString() + target)));
        QTRY_VERIFY(reply->isFinished());
        const QByteArray page = reply->readAll();
        QVERIFY(page.contains("<title>Access Granted</title>"));
        QVERIFY(page.contains("This page should automatically close."));
        QVERIFY(page.contains("You may also close this page manually now."));
        reply->deleteLater();

        QTRY_VERIFY(outcome->finished);
        QVERIFY(!outcome->failed());
        QCOMPARE(outcome->value->toEncoded(), callback.toEncoded() + target.toLatin1());
        QCOMPARE(system.broughtToFront, 1);

        // The listener is gone: nobody answers on the port any more.
        QTcpServer again;
        QVERIFY(again.listen(QHostAddress::LocalHost, port));
    }

    // Nothing arrives for 300 s: the wait ends as an error, the port is released.
    void timesOutAfterFiveMinutes()
    {
        SystemBrowserSignIn signIn(links, system, clock);
        const quint16 port = freePort();
        auto outcome = startTask(signIn.authenticate(QUrl(QStringLiteral("https://idp.example/auth")),
                                                     QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), state));
        clock.advance(299'999);
        QCoreApplication::processEvents();
        QVERIFY(!outcome->finished);
        clock.advance(1);
        QTRY_VERIFY(outcome->finished);
        QVERIFY(outcome->errorAs<BrowserSignInError>().has_value());
        QCOMPARE(system.broughtToFront, 0);
        QTcpServer again;
        QVERIFY(again.listen(QHostAddress::LocalHost, port));
    }

    // Another program holds the port: the sign-in fails at once without opening the browser.
    void busyPortFails()
    {
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
        SystemBrowserSignIn signIn(links, system, clock);
        const auto outcome = runTask(signIn.authenticate(QUrl(QStringLiteral("https://idp.example/auth")),
                                                         QUrl(QStringLiteral("http://127.0.0.1:%1").arg(holder.serverPort())),
                                                         state));
        QVERIFY(outcome.errorAs<BrowserSignInError>().has_value());
        QVERIFY(links.opened.isEmpty());
    }

    // Any local program can reach the port: what is not the redirect with our state is refused
    // with 400, and the sign-in keeps waiting for the real one.
    void otherRequestsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<bool>("answered"); // false: too big to wait for, the answer may be lost
        const QByteArray code = "code=evil&state=" + state.toLatin1();
        QTest::newRow("post") << "POST /?" + code + " HTTP/1.1\r\nContent-Length: 0\r\n\r\n" << true;
        QTest::newRow("other path") << "GET /favicon.ico?" + code + " HTTP/1.1\r\n\r\n" << true;
        QTest::newRow("no state") << QByteArray("GET /?code=evil HTTP/1.1\r\n\r\n") << true;
        QTest::newRow("wrong state") << QByteArray("GET /?code=evil&state=guess HTTP/1.1\r\n\r\n") << true;
        QTest::newRow("absolute target") << "GET http://127.0.0.1/?" + code + " HTTP/1.1\r\n\r\n" << true;
        QTest::newRow("no version") << "GET /?" + code + "\r\n\r\n" << true;
        QTest::newRow("garbage") << QByteArray("\x16\x03\x01\x02\x00\x01\r\n\r\n", 10) << true;
        QTest::newRow("empty head") << QByteArray("\r\n\r\n") << true;
        QTest::newRow("oversized line") << QByteArray("GET /?pad=") + QByteArray(LoopbackRedirectListener::maxHeadBytes, 'a')
                                        << false;
    }
    void otherRequestsAreRefused()
    {
        QFETCH(QByteArray, request);
        QFETCH(bool, answered);
        SystemBrowserSignIn signIn(links, system, clock);
        const quint16 port = freePort();
        auto outcome = startTask(signIn.authenticate(QUrl(QStringLiteral("https://idp.example/auth")),
                                                     QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), state));
        RawClient intruder(port);
        intruder.send(request);
        const QByteArray answer = intruder.answer();
        if (answered)
            QVERIFY2(answer.startsWith("HTTP/1.1 400 Bad Request\r\n"), answer.constData());
        QVERIFY(!outcome->finished);

        RawClient browser(port);
        browser.send(redirectHead());
        QVERIFY(browser.answer().startsWith("HTTP/1.1 200 OK\r\n"));
        QTRY_VERIFY(outcome->finished);
        QVERIFY2(!outcome->failed(), qPrintable(outcome->errorText()));
        QCOMPARE(QUrlQuery(*outcome->value).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded), QStringLiteral("4/0Ab"));
    }

    // Lines may end in a bare LF; such a redirect must end the wait, not hang it.
    void bareLineFeedsAreRead()
    {
        SystemBrowserSignIn signIn(links, system, clock);
        const quint16 port = freePort();
        auto outcome = startTask(signIn.authenticate(QUrl(QStringLiteral("https://idp.example/auth")),
                                                     QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), state));
        RawClient browser(port);
        browser.send(redirectHead("\n"));
        QVERIFY(browser.answer().startsWith("HTTP/1.1 200 OK\r\n"));
        QTRY_VERIFY(outcome->finished);
        QVERIFY2(!outcome->failed(), qPrintable(outcome->errorText()));
    }

    // A connection that sends nothing, or half a head, holds nothing up: the redirect on another
    // connection is taken at once, and the idle one is closed after its read time.
    void idleConnectionsDoNotBlockTheRedirect()
    {
        SystemBrowserSignIn signIn(links, system, clock);
        const quint16 port = freePort();
        auto outcome = startTask(signIn.authenticate(QUrl(QStringLiteral("https://idp.example/auth")),
                                                     QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), state));
        RawClient silent(port);
        RawClient partial(port);
        partial.send("GET /?code=4%2F0Ab&state=" + state.toLatin1());
        QTRY_COMPARE(clock.activeIntervals().count(LoopbackRedirectListener::readMs), 2);
        clock.advance(LoopbackRedirectListener::readMs);
        QTRY_VERIFY(!silent.isOpen() && !partial.isOpen());
        QVERIFY(!outcome->finished);

        RawClient idle(port);
        QTRY_COMPARE(clock.activeIntervals().count(LoopbackRedirectListener::readMs), 1);
        RawClient browser(port);
        browser.send(redirectHead());
        QVERIFY(browser.answer().startsWith("HTTP/1.1 200 OK\r\n"));
        QTRY_VERIFY(outcome->finished);
        QVERIFY2(!outcome->failed(), qPrintable(outcome->errorText()));
        QTRY_VERIFY(!idle.isOpen());
    }
};

TESSALY_GUILESS_TEST(BrowserSignInTest)
#include "test_browser_sign_in.moc"
