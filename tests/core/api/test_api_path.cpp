/*
 * Checks that ApiPath turns separate segments into one request target, first as a string and then
 * as a server receives it. Each row of segments_data() drives segments(), which either expects a
 * FormatError while the path is built or sends a GET through ApiClient to a TestServer and
 * compares the target recorded there. The last test joins a path and a QueryString without any
 * network.
 */
#include "core/api/api_client.h"
#include "core/api/api_path.h"
#include "core/api/format_error.h"
#include "core/api/query_string.h"
#include "core/api/resilient_client_io.h"
#include "support/task_runner.h"
#include "support/test_server.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QTest>

class ApiPathTest : public QObject {
    Q_OBJECT

private Q_SLOTS:

    // An id from the back-end or a user can never reach another resource: each segment is
    // encoded once, on its own, and reaches the server byte for byte. target empty: refused.
    void segments_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("ordinary id") << "clx9a8b7c6" << QByteArray("/organizations/clx9a8b7c6/logo");
        QTest::newRow("slash") << "p/1" << QByteArray("/organizations/p%2F1/logo");
        QTest::newRow("space") << "a b" << QByteArray("/organizations/a%20b/logo");
        QTest::newRow("query and fragment") << "x?y=1#z" << QByteArray("/organizations/x%3Fy%3D1%23z/logo");
        QTest::newRow("percent is encoded, not trusted") << "p%2F1" << QByteArray("/organizations/p%252F1/logo");
        QTest::newRow("rupee") << QString::fromUtf8("₹") << QByteArray("/organizations/%E2%82%B9/logo");
        QTest::newRow("dots inside an id") << "a..b" << QByteArray("/organizations/a..b/logo");
        // Percent-encoding leaves dots as they are, so a segment of one or two dots would still
        // mean a step in the path; a..b is ordinary text and passes.
        QTest::newRow("parent") << ".." << QByteArray();
        QTest::newRow("current") << "." << QByteArray();
        QTest::newRow("empty") << "" << QByteArray();
    }

    void segments()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, target);
        if (target.isEmpty()) {
            // The extra parentheses keep the commas of the braced list from splitting the macro's
            // arguments.
            QVERIFY_THROWS_EXCEPTION(FormatError, (ApiPath{QStringLiteral("organizations"), id, QStringLiteral("logo")}));
            return;
        }
        const ApiPath path{QStringLiteral("organizations"), id, QStringLiteral("logo")};
        QCOMPARE(path.toString().toLatin1(), target);

        TestServer server;
        server.setFallback([](const httplib::Request &, httplib::Response &res) { res.set_content("{}", "application/json"); });
        const ApiClient api(createResilientClient(), server.baseUrl());
        const auto outcome = runTask(api.get(path));
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        // Comparing what arrived catches a second encoding or a decoding on the way: for the id
        // p%2F1 the server must see p%252F1, neither p%2F1 nor p%25252F1.
        QCOMPARE(server.lastRequest().target, target);
    }

    void queryFollowsThePath()
    {
        const ApiPath path{QStringLiteral("app-versions"), QStringLiteral("status")};
        QCOMPARE(QueryString().add(QStringLiteral("platform"), QStringLiteral("linux")).appendTo(path),
                 QStringLiteral("/app-versions/status?platform=linux"));
    }
};

TESSALY_GUILESS_TEST(ApiPathTest)
#include "test_api_path.moc"
