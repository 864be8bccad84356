#include "platform/auth/system_browser_sign_in.h"
#include "support/manual_clock.h"
#include "support/recording_link_opener.h"
#include "support/recording_system_actions.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTest>

namespace {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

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

    // The first request's URL comes back whole, the browser gets the closing page, the page was
    // opened with the default handler and the window comes back to the front.
    void firstRequestIsTheRedirect()
    {
        SystemBrowserSignIn signIn(links, system, clock);
        const quint16 port = freePort();
        const QUrl callback(QStringLiteral("http://127.0.0.1:%1").arg(port));
        auto outcome = startTask(signIn.authenticate(QUrl(QStringLiteral("https://idp.example/auth?x=1")), callback));

        QCOMPARE(links.opened.size(), 1);
        QCOMPARE(links.opened.front().url, QUrl(QStringLiteral("https://idp.example/auth?x=1")));
        QCOMPARE(links.opened.front().mode, LinkOpener::Mode::PlatformDefault);

        QNetworkAccessManager nam;
        QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(callback.toString() + QStringLiteral("/?code=4%2F0Ab&scope=email"))));
        QTRY_VERIFY(reply->isFinished());
        const QByteArray page = reply->readAll();
        QVERIFY(page.contains("<title>Access Granted</title>"));
        QVERIFY(page.contains("This page should automatically close."));
        QVERIFY(page.contains("You may also close this page manually now."));
        reply->deleteLater();

        QTRY_VERIFY(outcome->finished);
        QVERIFY(!outcome->failed());
        QCOMPARE(outcome->value->toEncoded(), callback.toEncoded() + "/?code=4%2F0Ab&scope=email");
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
                                                     QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port))));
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
                                                         QUrl(QStringLiteral("http://127.0.0.1:%1").arg(holder.serverPort()))));
        QVERIFY(outcome.errorAs<BrowserSignInError>().has_value());
        QVERIFY(links.opened.isEmpty());
    }
};

TESSALY_TEST_GUILESS_MAIN(BrowserSignInTest)
#include "test_browser_sign_in.moc"
