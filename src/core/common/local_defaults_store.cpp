#include "core/common/local_defaults_store.h"

#include "core/auth/auth_controller.h"
#include "platform/storage/preferences_store.h"

LocalDefaultsStore::LocalDefaultsStore(PreferencesStore &preferences)
    : m_preferences(preferences)
{
}

QString LocalDefaultsStore::keyFor(const AuthController &auth, const QString &field)
{
    QString owner = QStringLiteral("unknown");
    if (const auto user = auth.user())
        owner = user->id;
    else if (const auto email = auth.pendingEmail())
        owner = *email;
    return QStringLiteral("lastUsed.") + field + QLatin1Char('.') + owner;
}

std::optional<QString> LocalDefaultsStore::getString(const AuthController &auth, const QString &field) const
{
    return m_preferences.get(keyFor(auth, field));
}

void LocalDefaultsStore::setString(const AuthController &auth, const QString &field, const QString &value)
{
    m_preferences.set(keyFor(auth, field), value);
}
