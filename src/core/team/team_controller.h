#pragma once

#include "core/common/request_generation.h"
#include "core/team/team_repository.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AuthController;

// The store's team as the Team page and the access dialog see it: the members, the access
// presets, a loading and a saving flag and an error text. A load replaces members and presets
// only when both arrived; a change patches the lists from the back-end's reply without a reload.
// Emits changed() after every change.
class TeamController : public QObject {
    Q_OBJECT
public:
    TeamController(TeamRepository repository, AuthController &auth, QObject *parent = nullptr);

    const QList<TeamMember> &members() const { return m_members; }
    // None until the first load that succeeded.
    const std::optional<RolePresetsBundle> &presets() const { return m_presets; }
    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    std::optional<QString> errorMessage() const { return m_error; }
    // Drops the text of an earlier failure, so a dialog opened now starts clean.
    void clearError();

    // Both lists at once; on a failure the text of the first to fail, and both lists stay. Only
    // the latest of overlapping loads writes. Never raises.
    QCoro::Task<> load();

    // True on success; false with errorMessage() set and the lists unchanged. Never raise.
    // The new member goes to the end; a renewed invitation (an id already listed) takes its
    // row's place.
    // An invite and a preset go with their action's idempotency key.
    QCoro::Task<bool> invite(QString email, std::optional<QString> name, TeamAccessInput access,
                             QString idempotencyKey);
    QCoro::Task<bool> updateMember(QString memberId, TeamAccessInput access);
    QCoro::Task<bool> removeMember(QString memberId);
    // A preset of a name already saved replaces it, at the end of the custom list.
    QCoro::Task<bool> saveRolePreset(QString name, PermissionMap permissions, QString idempotencyKey);

Q_SIGNALS:
    void changed();

private:
    template <typename Reply>
    QCoro::Task<bool> mutate(std::function<QCoro::Task<Reply>(QString token)> request,
                             std::function<void(TeamController &, Reply)> apply);
    void replaceOrAppend(TeamMember member);

    TeamRepository m_repository;
    AuthController &m_auth;
    RequestGeneration m_loads;
    QList<TeamMember> m_members;
    std::optional<RolePresetsBundle> m_presets;
    bool m_loading = false;
    bool m_saving = false;
    std::optional<QString> m_error;
};
