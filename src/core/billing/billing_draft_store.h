#pragma once

#include "core/api/json.h"

#include <QString>
#include <QStringList>

#include <optional>

class AuthController;
class PreferencesStore;

// The open billing tabs, in strip order, and the one in front.
struct DraftTabIndex {
    QStringList tabIds;
    std::optional<QString> activeTabId;

    Json toJson() const;
    // Lenient: anything but the documented shape reads as the empty index.
    static DraftTabIndex fromJson(const Json &json);

    bool operator==(const DraftTabIndex &) const = default;
};

// The unsaved bills of the billing tabs and the index of those tabs, kept in the preferences
// per user and store: another user, or the same user in another store, sees other tabs. The
// user part is the signed-in account's id, else the address of the sign-in in progress, else
// "unknown". A store serves one session: the account id, once known, stays its user, so a draft
// written as the session ends (a tab closing after the back-end refused the session) stays with
// its user.
class BillingDraftStore {
public:
    BillingDraftStore(PreferencesStore &preferences, QString organizationId);

    void save(const AuthController &auth, const QString &tabId, const Json &draft);
    // None when the key is absent or its text is not a JSON object; the key is left as it is.
    std::optional<Json> load(const AuthController &auth, const QString &tabId) const;
    void clear(const AuthController &auth, const QString &tabId);

    // Moves a draft that could not be restored under "billing.draftBroken." so that nothing the
    // user typed is deleted, and frees the tab's own key. True when there was a draft to move, so
    // the caller reports it once.
    bool setAside(const AuthController &auth, const QString &tabId);

    void saveIndex(const AuthController &auth, const DraftTabIndex &index);
    DraftTabIndex loadIndex(const AuthController &auth) const;
    // The open tabs that hold a draft; a tab the user put nothing into holds none.
    int draftCount(const AuthController &auth) const;

    // "<user>.<store>".
    QString scope(const AuthController &auth) const;

    static inline const QString draftPrefix = QStringLiteral("billing.draft.");
    static inline const QString savedAtPrefix = QStringLiteral("billing.draftSavedAt.");
    static inline const QString indexPrefix = QStringLiteral("billing.draftIndex.");
    static inline const QString brokenPrefix = QStringLiteral("billing.draftBroken.");

private:
    QString tabKey(const AuthController &auth, const QString &tabId) const;

    PreferencesStore &m_preferences;
    QString m_organizationId;
    mutable QString m_owner; // the account id, once known
};
