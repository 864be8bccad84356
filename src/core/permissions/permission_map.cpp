#include "core/permissions/permission_map.h"

#include "core/api/type_error.h"

PermissionMap::PermissionMap(std::map<PermissionModule, AccessLevel> levels)
    : m_levels(std::move(levels))
{
}

PermissionMap PermissionMap::fromJson(const Json &json)
{
    if (!json.is_object())
        throw TypeError(QStringLiteral("permissions must be an object"));
    std::map<PermissionModule, AccessLevel> levels;
    for (const auto &[key, value] : json.items()) {
        const std::optional<PermissionModule> module = permissionModuleFromWire(QString::fromStdString(key));
        if (!module)
            continue;
        if (!value.is_null() && !value.is_string())
            throw TypeError(QStringLiteral("permissions.%1 must be text").arg(QString::fromStdString(key)));
        levels[*module] = value.is_null() ? AccessLevel::None : accessLevelFromWire(jsonToString(value, key));
    }
    return PermissionMap(std::move(levels));
}

Json PermissionMap::toJson() const
{
    Json json = Json::object();
    for (const PermissionModule module : allPermissionModules)
        json[wireName(module).toStdString()] = wireName(of(module)).toStdString();
    return json;
}

AccessLevel PermissionMap::of(PermissionModule module) const
{
    const auto it = m_levels.find(module);
    return it == m_levels.end() ? AccessLevel::None : it->second;
}

PermissionMap PermissionMap::copyWith(PermissionModule module, AccessLevel level) const
{
    std::map<PermissionModule, AccessLevel> levels = m_levels;
    levels[module] = level;
    return PermissionMap(std::move(levels));
}
