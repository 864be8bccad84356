/*
 * Maps each team operation to one HTTP request through the record helpers, which parse the reply
 * into the types of team_models. The methods hold no state besides the API client and are not
 * coroutines themselves: each builds its path and body during the call and returns the helper's
 * task for the caller to await.
 */
#include "core/team/team_repository.h"

#include "core/api/api_path.h"
#include "core/api/record_requests.h"

TeamRepository::TeamRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QCoro::Task<QList<TeamMember>> TeamRepository::listMembers(QString bearerToken) const
{
    return getRecords<TeamMember>(m_api, ApiPath{"team", "members"}, bearerToken);
}

QCoro::Task<RolePresetsBundle> TeamRepository::listRolePresets(QString bearerToken) const
{
    return getRecord<RolePresetsBundle>(m_api, ApiPath{"team", "role-presets"}, bearerToken);
}

// The caller supplies the idempotency key, so a repeated attempt can carry the same one and be
// recognised as the same invitation.
QCoro::Task<TeamMember> TeamRepository::invite(QString bearerToken, QString email, std::optional<QString> name,
                                               TeamAccessInput access, QString idempotencyKey) const
{
    Json body = Json::object();
    body["email"] = toJson(email);
    // A missing name leaves the key out; an engaged but empty one is still sent as "".
    if (name)
        body["name"] = toJson(*name);
    access.writeTo(body);
    return createRecord<TeamMember>(m_api, ApiPath{"team", "invite"}, std::move(body), bearerToken, idempotencyKey);
}

// The body is the access alone, so the role goes out with every change, even when only the
// permissions differ.
QCoro::Task<TeamMember> TeamRepository::updateMember(QString bearerToken, QString memberId, TeamAccessInput access) const
{
    Json body = Json::object();
    access.writeTo(body);
    return patchRecord<TeamMember>(m_api, ApiPath{"team", "members", memberId}, std::move(body), bearerToken,
                                   std::nullopt);
}

QCoro::Task<> TeamRepository::removeMember(QString bearerToken, QString memberId) const
{
    return deleteAt(m_api, ApiPath{"team", "members", memberId}, bearerToken);
}

// Posts to the same path listRolePresets reads, and returns the stored preset with the id that a
// later TeamAccessInput can name in rolePresetId.
QCoro::Task<CustomRolePreset> TeamRepository::saveRolePreset(QString bearerToken, QString name,
                                                             PermissionMap permissions, QString idempotencyKey) const
{
    Json body = Json::object();
    body["name"] = toJson(name);
    body["permissions"] = permissions.toJson();
    return createRecord<CustomRolePreset>(m_api, ApiPath{"team", "role-presets"}, std::move(body), bearerToken,
                                          idempotencyKey);
}
