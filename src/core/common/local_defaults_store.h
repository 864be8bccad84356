#pragma once

#include <QString>

#include <optional>

class AuthController;
class PreferencesStore;

// Last-used form choices per user ("lastUsed.<field>.<owner>"), so forms open with the choice
// made last time. The owner is the signed-in user's id, else the address of the sign-in in
// progress, else "unknown".
class LocalDefaultsStore {
public:
    explicit LocalDefaultsStore(PreferencesStore &preferences);

    std::optional<QString> getString(const AuthController &auth, const QString &field) const;
    void setString(const AuthController &auth, const QString &field, const QString &value);

    static QString keyFor(const AuthController &auth, const QString &field);

private:
    PreferencesStore &m_preferences;
};
