#include "platform/storage/tracked_secure_store.h"

#include "platform/storage/preferences_store.h"

namespace {

// Once set, a key without a note holds nothing.
const QString trackingKey = QStringLiteral("secureStore.tracked");

QString heldKey(const QString &key)
{
    return QStringLiteral("secureStore.held.") + key;
}

} // namespace

struct TrackedSecureStore::Notes {
    PreferencesStore &preferences;
    bool tracking;
    bool trackingSaved;

    bool mayHold(const QString &key) const
    {
        const std::optional<QString> noted = preferences.get(heldKey(key));
        return noted ? *noted == QStringLiteral("1") : !tracking;
    }

    void note(const QString &key, bool held)
    {
        saveTracking();
        const QString value = held ? QStringLiteral("1") : QStringLiteral("0");
        if (preferences.get(heldKey(key)) != value)
            preferences.set(heldKey(key), value);
    }

    // A new install starts its notes with the first one written, or when it closes: nothing is
    // written to the preferences on the way to the first screen.
    void saveTracking()
    {
        if (tracking && !trackingSaved) {
            trackingSaved = true;
            preferences.set(trackingKey, QStringLiteral("1"));
        }
    }
};

TrackedSecureStore::TrackedSecureStore(SecureStore &keyring, PreferencesStore &preferences)
    : m_keyring(keyring)
{
    const bool saved = preferences.get(trackingKey).has_value();
    m_notes = std::make_shared<Notes>(Notes{preferences, saved || preferences.isEmpty(), saved});
}

TrackedSecureStore::~TrackedSecureStore()
{
    m_notes->saveTracking();
}

QCoro::Task<std::optional<QString>> TrackedSecureStore::read(QString key)
{
    const std::shared_ptr<Notes> notes = m_notes;
    if (!notes->mayHold(key))
        co_return std::nullopt;
    SecureStore &keyring = m_keyring;
    const std::optional<QString> value = co_await keyring.read(key);
    notes->note(key, value.has_value());
    co_return value;
}

QCoro::Task<> TrackedSecureStore::write(QString key, QString value)
{
    // Noted first: a write that fails or is cut short leaves the key to be read from the keyring.
    m_notes->note(key, true);
    co_await m_keyring.write(std::move(key), std::move(value));
}

QCoro::Task<> TrackedSecureStore::remove(QString key)
{
    const std::shared_ptr<Notes> notes = m_notes;
    SecureStore &keyring = m_keyring;
    co_await keyring.remove(key);
    // Only once the keyring has let go of it.
    notes->note(key, false);
}
