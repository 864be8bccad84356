#pragma once

#include <QString>

#include <optional>

// Key-value strings that survive restarts.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual std::optional<QString> get(const QString &key) const = 0;
    virtual void set(const QString &key, const QString &value) = 0;
    virtual void remove(const QString &key) = 0;
    // Nothing stored yet: the application has not run under this account before.
    virtual bool isEmpty() const = 0;
};
