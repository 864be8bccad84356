#pragma once

#include "core/api/api_client.h"
#include "core/team/team_models.h"

#include <QList>

#include <optional>

// The "/team" family. Every call takes the bearer token first; member ids are encoded into the
// path. Non-2xx replies raise ApiException, a reply of the wrong shape TypeError.
class TeamRepository {
public:
    explicit TeamRepository(ApiClient api);

    // In the back-end's order; an empty body is no member.
    QCoro::Task<QList<TeamMember>> listMembers(QString bearerToken) const;
    QCoro::Task<RolePresetsBundle> listRolePresets(QString bearerToken) const;
    // Body: "email", "name" when given, then the access.
    QCoro::Task<TeamMember> invite(QString bearerToken, QString email, std::optional<QString> name,
                                   TeamAccessInput access, QString idempotencyKey) const;
    QCoro::Task<TeamMember> updateMember(QString bearerToken, QString memberId, TeamAccessInput access) const;
    QCoro::Task<> removeMember(QString bearerToken, QString memberId) const;
    QCoro::Task<CustomRolePreset> saveRolePreset(QString bearerToken, QString name, PermissionMap permissions,
                                                 QString idempotencyKey) const;

private:
    ApiClient m_api;
};
