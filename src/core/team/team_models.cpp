/*
 * Turns the back-end's team JSON into value records, and an access choice back into members of a
 * request body. Each fromJson reads its members through the strict json helpers. A team member
 * builds its permission map, person and preset through their own parsers, so an error in a nested
 * object fails the outer record too.
 */
#include "core/team/team_models.h"

TeamMemberUser TeamMemberUser::fromJson(const Json &json)
{
    // The braces fill the struct by position. Both id and email are QString, so swapping them
    // would still compile.
    return {jsonString(json, "id"), jsonString(json, "email"), jsonOptionalString(json, "name")};
}

RolePresetRef RolePresetRef::fromJson(const Json &json)
{
    return {jsonString(json, "id"), jsonString(json, "name")};
}

TeamMember TeamMember::fromJson(const Json &json)
{
    TeamMember member;
    member.id = jsonString(json, "id");
    member.role = jsonString(json, "role");
    member.status = jsonString(json, "status");
    member.permissions = PermissionMap::fromJson(jsonObject(json, "permissions"));
    member.user = TeamMemberUser::fromJson(jsonObject(json, "user"));
    // The one nested object that may be missing; rolePreset then stays empty.
    if (const Json *preset = jsonOptionalObject(json, "rolePreset"))
        member.rolePreset = RolePresetRef::fromJson(*preset);
    return member;
}

// Without the discarded read of "label", a reply lacking it would pass.
BuiltInRolePreset BuiltInRolePreset::fromJson(const Json &json)
{
    (void)jsonString(json, "label");
    return {jsonString(json, "role"), jsonString(json, "description"),
            PermissionMap::fromJson(jsonObject(json, "permissions"))};
}

CustomRolePreset CustomRolePreset::fromJson(const Json &json)
{
    return {jsonString(json, "id"), jsonString(json, "name"), PermissionMap::fromJson(jsonObject(json, "permissions"))};
}

RolePresetsBundle RolePresetsBundle::fromJson(const Json &json)
{
    return {listOf<BuiltInRolePreset>(jsonArray(json, "builtIn")), listOf<CustomRolePreset>(jsonArray(json, "custom"))};
}

// Leaves the body's other keys alone. An unset option gets no key at all, not a null.
void TeamAccessInput::writeTo(Json &body) const
{
    body["role"] = toJson(role);
    if (rolePresetId)
        body["rolePresetId"] = toJson(*rolePresetId);
    if (permissions)
        body["permissions"] = permissions->toJson();
}
