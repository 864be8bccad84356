#pragma once

#include "core/api/json.h"
#include "core/permissions/permission_map.h"

#include <QList>
#include <QString>

#include <optional>

// Team records. Roles and statuses stay the back-end's words ("CA", "PENDING", or one the
// client does not know). Parsing is strict: a required member missing or of the wrong type
// raises TypeError and fails the whole reply.

// The person behind a member. The id is kept: it, not the e-mail, tells one's own row.
struct TeamMemberUser {
    QString id;
    QString email;
    std::optional<QString> name;

    static TeamMemberUser fromJson(const Json &json);
    bool operator==(const TeamMemberUser &) const = default;
};

// The saved preset a custom member was given.
struct RolePresetRef {
    QString id;
    QString name;

    static RolePresetRef fromJson(const Json &json);
    bool operator==(const RolePresetRef &) const = default;
};

// One member of the active store with its access.
struct TeamMember {
    QString id;
    QString role;
    QString status;
    PermissionMap permissions;
    TeamMemberUser user;
    std::optional<RolePresetRef> rolePreset; // none when absent or null

    static TeamMember fromJson(const Json &json);
    bool operator==(const TeamMember &) const = default;
};

// A role as the back-end defines it; its "label" must be text and is not kept.
struct BuiltInRolePreset {
    QString role;
    QString description;
    PermissionMap permissions;

    static BuiltInRolePreset fromJson(const Json &json);
    bool operator==(const BuiltInRolePreset &) const = default;
};

// An access map the store saved under a name.
struct CustomRolePreset {
    QString id;
    QString name;
    PermissionMap permissions;

    static CustomRolePreset fromJson(const Json &json);
    bool operator==(const CustomRolePreset &) const = default;
};

// The reply of the presets call, both lists in the back-end's order.
struct RolePresetsBundle {
    QList<BuiltInRolePreset> builtIn;
    QList<CustomRolePreset> custom;

    static RolePresetsBundle fromJson(const Json &json);
    bool operator==(const RolePresetsBundle &) const = default;
};

// What an invitation or a change of access sends besides the e-mail and name: the role word and
// at most one of a saved preset's id and a whole map, as the caller chose.
struct TeamAccessInput {
    QString role;
    std::optional<QString> rolePresetId;
    std::optional<PermissionMap> permissions;

    // "role", then "rolePresetId" and "permissions" (all sixteen modules) when given.
    void writeTo(Json &body) const;
    bool operator==(const TeamAccessInput &) const = default;
};
