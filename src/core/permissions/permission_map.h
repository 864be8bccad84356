#pragma once

#include "core/api/json.h"
#include "core/permissions/access_level.h"
#include "core/permissions/permission_module.h"

#include <map>

// The rights of the signed-in member in the active store, module by module. Immutable: copyWith
// makes a new map. A module the map does not hold is none; the empty map grants nothing.
class PermissionMap {
public:
    PermissionMap() = default;
    explicit PermissionMap(std::map<PermissionModule, AccessLevel> levels);

    // Keys matching no module are skipped; a level must be text or null (anything but "VIEW"
    // and "MANAGE" is none). TypeError for another JSON type or a non-object.
    static PermissionMap fromJson(const Json &json);
    // All sixteen modules in module order.
    Json toJson() const;

    AccessLevel of(PermissionModule module) const;
    bool canView(PermissionModule module) const { return of(module) != AccessLevel::None; }
    bool canManage(PermissionModule module) const { return of(module) == AccessLevel::Manage; }
    PermissionMap copyWith(PermissionModule module, AccessLevel level) const;

    bool operator==(const PermissionMap &) const = default;

private:
    std::map<PermissionModule, AccessLevel> m_levels;
};
