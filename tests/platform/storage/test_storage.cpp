#include "platform/storage/keyring_plugin.h"
#include "platform/storage/plugin_secure_store.h"
#include "platform/storage/settings_preferences_store.h"
#include "support/in_memory_secure_store.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QTest>

class StorageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QSettings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly")).clear();
    }

    void cleanupTestCase()
    {
        QSettings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly")).clear();
    }

    // Values survive a new store object (a restart), dotted keys are kept whole, and a key
    // with a slash does not become a settings group.
    void preferencesPersistAcrossInstances_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("dotted") << "organization.lastActiveId" << "org_42";
        QTest::newRow("per user") << "lastUsed.paymentAccount.usr_1" << "acc_7";
        QTest::newRow("slash") << "billing.draft.a/b" << "{\"lines\":[]}";
        QTest::newRow("unicode") << "printing.printer" << "HP LaserJet ₹ Büro";
        QTest::newRow("empty value") << "lastUsed.taxMode.usr_1" << "";
    }

    void preferencesPersistAcrossInstances()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        {
            SettingsPreferencesStore store;
            QVERIFY(!store.get(key).has_value());
            store.set(key, value);
        }
        SettingsPreferencesStore reopened;
        QCOMPARE(reopened.get(key), std::optional<QString>(value));
        reopened.remove(key);
        QVERIFY(!SettingsPreferencesStore().get(key).has_value());
    }

    // The double reports keyring failures as errors, as the real store does.
    void secureStoreDoubleFailsLoudly()
    {
        InMemorySecureStore store;
        QVERIFY(!runTask(store.write(QStringLiteral("auth.accessToken"), QStringLiteral("t"))).failed());
        QCOMPARE(*runTask(store.read(QStringLiteral("auth.accessToken"))).value, std::optional<QString>(QStringLiteral("t")));
        store.failWrites = true;
        const auto failed = runTask(store.write(QStringLiteral("auth.refreshToken"), QStringLiteral("r")));
        QVERIFY(failed.errorAs<SecureStoreError>().has_value());
        QVERIFY(!store.values.contains(QStringLiteral("auth.refreshToken")));
    }

    // The keyring's client comes from its plug-in: a read of a missing entry finds nothing, or,
    // where no keyring answers, fails with the keyring's own reason as a SecureStoreError.
    void keyringStoreReachesTheKeyringThroughItsPlugin()
    {
        QVERIFY(KeyringPlugin::load());
        PluginSecureStore store(QStringLiteral("Tessaly tests"));
        const auto outcome = runTask(store.read(QStringLiteral("no.such.entry")));
        QVERIFY(outcome.finished);
        if (outcome.failed()) {
            const std::optional<SecureStoreError> error = outcome.errorAs<SecureStoreError>();
            QVERIFY(error.has_value());
            QVERIFY(error->message() != QStringLiteral("The keyring client could not be loaded."));
        } else {
            QCOMPARE(*outcome.value, std::optional<QString>());
        }
    }
};

TESSALY_GUILESS_TEST(StorageTest)
#include "test_storage.moc"
