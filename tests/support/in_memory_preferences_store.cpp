#include "support/in_memory_preferences_store.h"

std::optional<QString> InMemoryPreferencesStore::get(const QString &key) const
{
    const auto it = values.constFind(key);
    if (it == values.constEnd())
        return std::nullopt;
    return *it;
}

void InMemoryPreferencesStore::set(const QString &key, const QString &value)
{
    values.insert(key, value);
}

void InMemoryPreferencesStore::remove(const QString &key)
{
    values.remove(key);
}
