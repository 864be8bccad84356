#pragma once

#include "platform/storage/preferences_store.h"

#include <QMap>

class InMemoryPreferencesStore : public PreferencesStore {
public:
    std::optional<QString> get(const QString &key) const override;
    void set(const QString &key, const QString &value) override;
    void remove(const QString &key) override;

    QMap<QString, QString> values;
};
