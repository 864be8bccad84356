#pragma once

#include "core/api/idempotency_key.h"
#include "core/permissions/permission_map.h"
#include "core/team/team_models.h"
#include "ui/widgets/form_dialog.h"

#include <QList>

#include <optional>

class AppTextField;
class ChipGroup;
class PermissionMatrixEditor;
class QCheckBox;
class QLabel;
class QPushButton;
class TeamController;

// Invites a sub-user by e-mail, or changes a member's access: a built-in role, a saved preset or
// a map of its own, which can be saved as a preset once the member call succeeded. Nothing above
// the editor's own level (limit) can be chosen; a built-in role whose levels were changed
// becomes "Custom", so the chips show what will be sent.
class MemberAccessDialog : public FormDialog {
    Q_OBJECT
public:
    MemberAccessDialog(TeamController &controller, PermissionMap limit, std::optional<TeamMember> existing,
                       QWidget *parent = nullptr);

    // What the dialog sends as it stands.
    TeamAccessInput accessToSend() const;

protected:
    QCoro::Task<bool> save() override;

private:
    void pickBuiltInRole(const QString &role);
    void pickCustomBlank();
    void pickCustomPreset(const CustomRolePreset &preset);
    void onMatrixChanged(const PermissionMap &permissions);
    bool grantable(const PermissionMap &permissions) const;
    // The store's saved preset of that name, ignoring case and the spaces around it.
    std::optional<CustomRolePreset> presetNamed(const QString &name) const;
    void refresh();
    void rebuildPresetChips();
    // The e-mail's problem, or an empty text.
    static QString emailProblem(const QString &email);

    TeamController &m_controller;
    PermissionMap m_limit;
    std::optional<TeamMember> m_existing;
    IdempotencyKey m_inviteKey; // every try of this dialog is one invite
    IdempotencyKey m_presetKey; // and one preset

    QString m_role;
    PermissionMap m_permissions;
    bool m_edited = false;
    std::optional<QString> m_presetId;

    AppTextField *m_name = nullptr;
    AppTextField *m_email = nullptr;
    ChipGroup *m_roles = nullptr; // the four roles, then "Custom"
    QLabel *m_description = nullptr;
    QWidget *m_presetSection = nullptr;
    ChipGroup *m_presets = nullptr; // one per preset of m_chipPresets
    QList<CustomRolePreset> m_chipPresets;
    PermissionMatrixEditor *m_matrix = nullptr;
    QCheckBox *m_saveAsPreset = nullptr;
    AppTextField *m_presetName = nullptr;
};

// Opens the dialog over context and completes when it closes. The controller's error from an
// earlier action is dropped first, so the dialog opens clean.
QCoro::Task<> showMemberAccessDialog(const QWidget *context, TeamController &controller, PermissionMap limit,
                                     std::optional<TeamMember> existing = std::nullopt);

// The back-end's description of a built-in role; empty when none is listed or nothing loaded.
QString roleDescriptionFor(const TeamController &controller, const QString &role);
