#pragma once

#include "platform/storage/preferences_store.h"

#include <QMap>

class InMemoryPreferencesStore : public PreferencesStore {
public:
    std::optional<QString> get(const QString &key) const override;
    void set(const QString &key, const QString &value) override;
    void remove(const QString &key) override;
    bool isEmpty() const override { return values.isEmpty(); }

    QMap<QString, QString> values;
};
