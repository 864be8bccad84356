#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/auth/auth_controller.h"
#include "core/common/local_defaults_store.h"
#include "support/in_memory_preferences_store.h"
#include "support/in_memory_secure_store.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <QTest>

class LocalDefaultsStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The owner of a choice is the user id, else the address being signed in, else "unknown";
    // a choice made under one owner is not found under another, and it survives sign-out.
    void ownerFallback()
    {
        TestServer server;
        InMemorySecureStore secure;
        InMemoryPreferencesStore preferences;
        AuthController auth(AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), secure);
        LocalDefaultsStore defaults(preferences);
        runTask(auth.bootstrap());

        defaults.setString(auth, QStringLiteral("billing.taxMode"), QStringLiteral("WITH_GST"));
        QVERIFY(preferences.values.contains(QStringLiteral("lastUsed.billing.taxMode.unknown")));

        server.onJson("POST", "/auth/otp/request", 200, "{}");
        runTask(auth.requestOtp(QStringLiteral("a@shop.in")));
        QCOMPARE(LocalDefaultsStore::keyFor(auth, QStringLiteral("billing.taxMode")),
                 QStringLiteral("lastUsed.billing.taxMode.a@shop.in"));
        QVERIFY(!defaults.getString(auth, QStringLiteral("billing.taxMode")));

        server.onJson("POST", "/auth/otp/verify", 200,
                      R"({"accessToken":"A","refreshToken":"R","user":{"id":"usr_7","email":"a@shop.in"}})");
        runTask(auth.verifyOtp(QStringLiteral("123456")));
        QCOMPARE(auth.status(), AuthStatus::Authenticated);
        QVERIFY(!defaults.getString(auth, QStringLiteral("billing.taxMode")));
        defaults.setString(auth, QStringLiteral("billing.accountId"), QStringLiteral("acc_3"));
        QCOMPARE(preferences.values.value(QStringLiteral("lastUsed.billing.accountId.usr_7")), QStringLiteral("acc_3"));

        runTask(auth.logout());
        QVERIFY(!defaults.getString(auth, QStringLiteral("billing.accountId")));
        QVERIFY(preferences.values.contains(QStringLiteral("lastUsed.billing.accountId.usr_7")));
        runTask(auth.requestOtp(QStringLiteral("a@shop.in")));
        runTask(auth.verifyOtp(QStringLiteral("123456")));
        QCOMPARE(defaults.getString(auth, QStringLiteral("billing.accountId")), std::optional<QString>(QStringLiteral("acc_3")));
    }
};

TESSALY_GUILESS_TEST(LocalDefaultsStoreTest)
#include "test_local_defaults_store.moc"
