#include "core/billing/billing_draft_store.h"

#include "core/auth/auth_controller.h"
#include "platform/storage/preferences_store.h"

#include <QDateTime>

#include <algorithm>

namespace {

std::optional<Json> parsedDraft(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    Json json = Json::parse(text->toStdString(), nullptr, false);
    if (json.is_discarded())
        return std::nullopt;
    return json;
}

QString jsonText(const Json &json)
{
    return QString::fromStdString(json.dump());
}

// Local wall-clock time without a zone designator.
QString localTimestamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.date().toString(Qt::ISODate) + QLatin1Char('T') + now.time().toString(Qt::ISODateWithMs);
}

} // namespace

Json DraftTabIndex::toJson() const
{
    Json ids = Json::array();
    for (const QString &id : tabIds)
        ids.push_back(id.toStdString());
    Json json = Json::object();
    json["tabIds"] = std::move(ids);
    json["activeTabId"] = activeTabId ? Json(activeTabId->toStdString()) : Json(nullptr);
    return json;
}

DraftTabIndex DraftTabIndex::fromJson(const Json &json)
{
    if (!json.is_object())
        return {};
    DraftTabIndex index;
    if (const auto ids = json.find("tabIds"); ids != json.end() && !ids->is_null()) {
        if (!ids->is_array())
            return {};
        for (const Json &id : *ids) {
            if (!id.is_string())
                return {};
            index.tabIds.append(QString::fromStdString(id.get<std::string>()));
        }
    }
    if (const auto active = json.find("activeTabId"); active != json.end() && !active->is_null()) {
        if (!active->is_string())
            return {};
        index.activeTabId = QString::fromStdString(active->get<std::string>());
    }
    return index;
}

BillingDraftStore::BillingDraftStore(PreferencesStore &preferences, QString organizationId)
    : m_preferences(preferences)
    , m_organizationId(std::move(organizationId))
{
}

QString BillingDraftStore::scope(const AuthController &auth) const
{
    if (m_owner.isEmpty())
        m_owner = auth.accountId();
    QString owner = m_owner;
    if (owner.isEmpty())
        owner = auth.pendingEmail().value_or(QStringLiteral("unknown"));
    return owner + QLatin1Char('.') + m_organizationId;
}

QString BillingDraftStore::tabKey(const AuthController &auth, const QString &tabId) const
{
    return scope(auth) + QLatin1Char('.') + tabId;
}

void BillingDraftStore::save(const AuthController &auth, const QString &tabId, const Json &draft)
{
    const QString key = tabKey(auth, tabId);
    m_preferences.set(draftPrefix + key, jsonText(draft));
    m_preferences.set(savedAtPrefix + key, localTimestamp());
}

std::optional<Json> BillingDraftStore::load(const AuthController &auth, const QString &tabId) const
{
    std::optional<Json> draft = parsedDraft(m_preferences.get(draftPrefix + tabKey(auth, tabId)));
    if (!draft || !draft->is_object())
        return std::nullopt;
    return draft;
}

void BillingDraftStore::clear(const AuthController &auth, const QString &tabId)
{
    const QString key = tabKey(auth, tabId);
    m_preferences.remove(draftPrefix + key);
    m_preferences.remove(savedAtPrefix + key);
}

bool BillingDraftStore::setAside(const AuthController &auth, const QString &tabId)
{
    const QString key = tabKey(auth, tabId);
    const std::optional<QString> text = m_preferences.get(draftPrefix + key);
    if (!text)
        return false;
    m_preferences.set(brokenPrefix + key, *text);
    clear(auth, tabId);
    return true;
}

void BillingDraftStore::saveIndex(const AuthController &auth, const DraftTabIndex &index)
{
    m_preferences.set(indexPrefix + scope(auth), jsonText(index.toJson()));
}

DraftTabIndex BillingDraftStore::loadIndex(const AuthController &auth) const
{
    const std::optional<Json> json = parsedDraft(m_preferences.get(indexPrefix + scope(auth)));
    return json ? DraftTabIndex::fromJson(*json) : DraftTabIndex{};
}

int BillingDraftStore::draftCount(const AuthController &auth) const
{
    const QStringList tabs = loadIndex(auth).tabIds;
    return int(std::count_if(tabs.cbegin(), tabs.cend(),
                             [this, &auth](const QString &tabId) { return load(auth, tabId).has_value(); }));
}
