#include "platform/storage/settings_preferences_store.h"

SettingsPreferencesStore::SettingsPreferencesStore()
    : m_settings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly"))
{
}

QString SettingsPreferencesStore::storageKey(const QString &key)
{
    QString escaped = key;
    escaped.replace(QLatin1Char('/'), QLatin1Char('\x1f'));
    escaped.replace(QLatin1Char('\\'), QLatin1Char('\x1e'));
    return escaped;
}

std::optional<QString> SettingsPreferencesStore::get(const QString &key) const
{
    const QVariant value = m_settings.value(storageKey(key));
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void SettingsPreferencesStore::set(const QString &key, const QString &value)
{
    m_settings.setValue(storageKey(key), value);
    m_settings.sync();
}

void SettingsPreferencesStore::remove(const QString &key)
{
    m_settings.remove(storageKey(key));
    m_settings.sync();
}

bool SettingsPreferencesStore::isEmpty() const
{
    return m_settings.allKeys().isEmpty();
}
