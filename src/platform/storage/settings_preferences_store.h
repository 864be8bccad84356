#pragma once

#include "platform/storage/preferences_store.h"

#include <QSettings>

// Preferences in the platform's settings store (organization and application "Tessaly").
class SettingsPreferencesStore : public PreferencesStore {
public:
    SettingsPreferencesStore();

    std::optional<QString> get(const QString &key) const override;
    void set(const QString &key, const QString &value) override;
    void remove(const QString &key) override;
    bool isEmpty() const override;

private:
    // Dotted keys are stored as they are; QSettings would read "/" as a group separator.
    static QString storageKey(const QString &key);

    mutable QSettings m_settings;
};
