#include "platform/storage/keyring_plugin.h"
#include "platform/storage/plugin_secure_store.h"
#include "platform/storage/settings_preferences_store.h"
#include "platform/storage/tracked_secure_store.h"
#include "support/in_memory_preferences_store.h"
#include "support/in_memory_secure_store.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QTest>

namespace {

const QString accessKey = QStringLiteral("auth.accessToken");

// A keyring that counts how often it is asked.
class CountingKeyring : public InMemorySecureStore {
public:
    int reads = 0;

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        ++reads;
        return InMemorySecureStore::read(std::move(key));
    }
};

// What a read through a new tracked store (a restart) answers, and whether it reached the keyring.
std::pair<std::optional<QString>, bool> readAfterRestart(CountingKeyring &keyring, PreferencesStore &preferences)
{
    TrackedSecureStore store(keyring, preferences);
    const int before = keyring.reads;
    const auto outcome = runTask(store.read(accessKey));
    return {outcome.value ? *outcome.value : std::nullopt, keyring.reads > before};
}

} // namespace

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

    // A key the store never wrote is read without the keyring: on a new install, and once a read
    // from the keyring has found nothing. Preferences from before the notes send the first read
    // to the keyring, whatever it holds.
    void trackedStoreAsksTheKeyringOnlyForWhatItMayHold_data()
    {
        QTest::addColumn<bool>("newInstall");
        QTest::addColumn<bool>("saved"); // the keyring holds a token from an earlier version
        QTest::addColumn<bool>("firstAsks");
        QTest::addColumn<bool>("laterAsks");
        QTest::newRow("new install") << true << false << false << false;
        QTest::newRow("earlier version, signed in") << false << true << true << true;
        QTest::newRow("earlier version, signed out") << false << false << true << false;
    }
    void trackedStoreAsksTheKeyringOnlyForWhatItMayHold()
    {
        QFETCH(bool, newInstall);
        QFETCH(bool, saved);
        QFETCH(bool, firstAsks);
        QFETCH(bool, laterAsks);
        InMemoryPreferencesStore preferences;
        if (!newInstall)
            preferences.values[QStringLiteral("organization.lastActiveId")] = QStringLiteral("org_1");
        CountingKeyring keyring;
        if (saved)
            keyring.values[accessKey] = QStringLiteral("a");
        const std::optional<QString> expected = saved ? std::optional<QString>(QStringLiteral("a")) : std::nullopt;
        QCOMPARE(readAfterRestart(keyring, preferences), std::make_pair(expected, firstAsks));
        // The window keeps its place when the app closes: the preferences are no longer empty.
        preferences.values[QStringLiteral("window.geometry")] = QStringLiteral("0,0,1280,800");
        QCOMPARE(readAfterRestart(keyring, preferences), std::make_pair(expected, laterAsks));
    }

    // A sign-in saved on a new install is read from the keyring at the next start; once removed,
    // the keyring is not asked again; a write the keyring refused leaves the next read to it.
    void trackedStoreFollowsWritesAndRemovals()
    {
        InMemoryPreferencesStore preferences;
        CountingKeyring keyring;
        {
            TrackedSecureStore store(keyring, preferences);
            QVERIFY(!runTask(store.read(accessKey)).failed());
            QCOMPARE(keyring.reads, 0);
            QVERIFY(!runTask(store.write(accessKey, QStringLiteral("a"))).failed());
        }
        QCOMPARE(keyring.values.value(accessKey), QStringLiteral("a"));
        QCOMPARE(readAfterRestart(keyring, preferences), std::make_pair(std::optional<QString>(QStringLiteral("a")), true));
        {
            TrackedSecureStore store(keyring, preferences);
            QVERIFY(!runTask(store.remove(accessKey)).failed());
        }
        QCOMPARE(readAfterRestart(keyring, preferences), std::make_pair(std::optional<QString>(), false));
        keyring.failWrites = true;
        {
            TrackedSecureStore store(keyring, preferences);
            QVERIFY(runTask(store.write(accessKey, QStringLiteral("b"))).errorAs<SecureStoreError>().has_value());
        }
        QCOMPARE(readAfterRestart(keyring, preferences), std::make_pair(std::optional<QString>(), true));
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
