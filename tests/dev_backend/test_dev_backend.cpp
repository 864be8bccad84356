#include "dev_backend/dev_backend.h"

#include <httplib.h>

#include <QTest>

class DevBackendTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void healthAnswersAndRequestsAreLogged()
    {
        devbackend::DevBackend backend;
        std::vector<std::string> lines;
        std::mutex linesMutex;
        backend.setLogger([&](const std::string &line) {
            std::lock_guard lock(linesMutex);
            lines.push_back(line);
        });
        const int port = backend.start();
        QVERIFY(port > 0);

        httplib::Client client("127.0.0.1", port);
        const auto res = client.Get("/health");
        QVERIFY(res);
        QCOMPARE(res->status, 200);
        QCOMPARE(QByteArray::fromStdString(res->body), QByteArray(R"({"status":"ok"})"));
        backend.stop();

        std::lock_guard lock(linesMutex);
        QCOMPARE(lines.size(), size_t(1));
        QCOMPARE(QString::fromStdString(lines.front()), QStringLiteral("GET /health -> 200"));
    }

    void secondBackendOnSamePortFailsToStart()
    {
        devbackend::DevBackend first;
        const int port = first.start();
        QVERIFY(port > 0);
        devbackend::DevBackend second;
        QCOMPARE(second.start("127.0.0.1", port), -1);
    }
};

QTEST_GUILESS_MAIN(DevBackendTest)
#include "test_dev_backend.moc"
