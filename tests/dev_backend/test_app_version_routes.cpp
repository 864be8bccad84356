#include "dev_backend/dev_backend.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QTest>

#include <memory>

using devbackend::Json;

namespace {

// A quiet back-end on an ephemeral port that blocks blockedVersion (none when empty).
struct AppVersionBackend {
    std::unique_ptr<devbackend::DevBackend> backend;
    std::unique_ptr<httplib::Client> client;

    explicit AppVersionBackend(const std::string &blockedVersion)
    {
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        store.blockedAppVersion = blockedVersion;
        backend = std::make_unique<devbackend::DevBackend>(std::move(store));
        backend->setLogger([](const std::string &) {});
        client = std::make_unique<httplib::Client>("127.0.0.1", backend->start());
    }

    httplib::Result get(const std::string &path) { return client->Get(path.c_str()); }
};

} // namespace

class AppVersionRoutesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The reply every version gets unless the back-end was started to block it.
    void notBlocked_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("query");
        QTest::newRow("nothing blocked") << QString() << QStringLiteral("version=1.1.0&platform=DESKTOP");
        QTest::newRow("another version blocked") << QStringLiteral("1.0.0")
                                                 << QStringLiteral("version=1.1.0&platform=DESKTOP");
        QTest::newRow("prefix of the blocked version") << QStringLiteral("1.1.0")
                                                       << QStringLiteral("version=1.1&platform=DESKTOP");
    }

    void notBlocked()
    {
        QFETCH(QString, blocked);
        QFETCH(QString, query);
        AppVersionBackend b(blocked.toStdString());
        const auto res = b.get("/app-versions/status?" + query.toStdString());
        QVERIFY(res);
        QCOMPARE(res->status, 200);
        QCOMPARE(QByteArray::fromStdString(res->body), QByteArray(R"({"isBlocked":false,"latestVersion":null})"));
    }

    // Started with --block-version, the back-end shows the update screen's every part.
    void blockedVersionGetsTheLatestVersion()
    {
        AppVersionBackend b("1.1.0");
        const auto res = b.get("/app-versions/status?version=1.1.0&platform=DESKTOP");
        QVERIFY(res);
        QCOMPARE(res->status, 200);
        const Json body = Json::parse(res->body);
        QVERIFY(body["isBlocked"] == Json(true));
        const Json &latest = body["latestVersion"];
        QVERIFY(latest["version"] == Json("1.2.0"));
        QVERIFY(!latest["releaseNotes"].get<std::string>().empty());

        const std::string url = latest["downloadUrl"].get<std::string>();
        const std::string prefix = "http://127.0.0.1:" + std::to_string(b.backend->port());
        QCOMPARE(QString::fromStdString(url), QString::fromStdString(prefix + "/downloads/latest"));
        const auto page = b.get(url.substr(prefix.size()));
        QVERIFY(page);
        QCOMPARE(page->status, 200);
    }

    void missingParametersAreRefused_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("no version") << QStringLiteral("platform=DESKTOP");
        QTest::newRow("no platform") << QStringLiteral("version=1.1.0");
        QTest::newRow("nothing") << QString();
    }

    void missingParametersAreRefused()
    {
        QFETCH(QString, query);
        AppVersionBackend b("1.1.0");
        const auto res = b.get("/app-versions/status?" + query.toStdString());
        QVERIFY(res);
        QCOMPARE(res->status, 400);
        QVERIFY(Json::parse(res->body).contains("message"));
    }
};

TESSALY_GUILESS_TEST(AppVersionRoutesTest)
#include "test_app_version_routes.moc"
