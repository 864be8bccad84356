#pragma once

#include "platform/storage/secure_store.h"

#include <memory>

class PreferencesStore;

// A secure store that notes in the preferences which of its keys may hold a value (names only,
// never values), so that a read of a key it never wrote answers at once without reaching the
// keyring: a signed-out start shows the sign-in screen without loading the keyring's client.
// On a new install (no preferences yet) nothing is held. Where the preferences predate the notes,
// a key's first read asks the keyring and notes what it found.
class TrackedSecureStore : public SecureStore {
public:
    TrackedSecureStore(SecureStore &keyring, PreferencesStore &preferences);
    ~TrackedSecureStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    // The notes, shared with the calls still waiting on the keyring.
    struct Notes;

    SecureStore &m_keyring;
    std::shared_ptr<Notes> m_notes;
};
