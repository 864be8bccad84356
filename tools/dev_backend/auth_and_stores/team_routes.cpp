/*
 * Turns a built-in role, a saved preset or a sent map into one permission map and writes it to a
 * store membership. Invitations and changes both get that map from requestedAccess, which compares
 * it with the caller's own levels. Changes and removals first pass changeableMember, which judges
 * the rights the member holds now. Members are found by scanning one list shared by all stores, so
 * a pointer into it holds only under the accounts lock and until the list is altered. A membership
 * keeps its own copy of the map.
 */
#include "dev_backend/auth_and_stores/team_routes.h"

#include "dev_backend/catalogue/catalog_store.h"
#include "dev_backend/server/field_limits.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"
#include "dev_backend/server/text_checks.h"

#include <algorithm>

namespace devbackend {

namespace {

const RouteAccess teamAccess = RouteAccess::of("team");

// The two lists only refer to arrays, which live as long as the table entry they are initialised
// in. A role built elsewhere by assigning a braced list to these fields would be left pointing at
// an array that is gone.
struct BuiltInRole {
    const char *role;
    const char *label;
    const char *description;
    std::initializer_list<const char *> manage;
    std::initializer_list<const char *> view;
};

// OWNER and CUSTOM have no row: requestedAccess handles CUSTOM on a branch of its own and refuses
// OWNER as unknown, so nobody is made an owner by invitation or change.
const BuiltInRole builtInRoles[] = {
    {"CA", "CA / Accountant", "Sees bills, money accounts and every report, and changes nothing. For the shop's accountant.",
     {}, {"dashboard", "billing", "accounts", "reportsSales", "reportsFinancial", "reportsInventory", "reportsGst"}},
    {"STORE_MANAGER", "Store Manager", "Runs the counter and the catalogue, looks after customers and the team.",
     {"team", "billing", "quotations", "products", "customers"}, {"dashboard", "settings", "reportsSales"}},
    {"INVENTORY_MANAGER", "Inventory Manager", "Keeps products, categories, barcodes and purchases in order.",
     {"products", "categories", "barcodes", "purchases"}, {"dashboard", "reportsInventory"}},
    {"SHOP_ASSISTANT", "Shop Assistant", "Makes bills and adds customers at the counter.",
     {"billing", "customers"}, {"dashboard", "products"}},
};

// Worked out from the table at each call. A membership stores the result, so editing a row changes
// what later invitations and changes give, not what present members hold.
Json builtInPermissions(const BuiltInRole &role)
{
    return DemoStore::permissionsWith(role.manage, role.view);
}

// Exact, case-sensitive match: "store_manager" finds nothing and ends as an unknown role. The
// pointer goes into the constant table, so it stays valid without a lock.
const BuiltInRole *builtInRole(const std::string &word)
{
    for (const BuiltInRole &role : builtInRoles) {
        if (word == role.role)
            return &role;
    }
    return nullptr;
}

// Puts the levels in an order that can be compared. An unknown word ranks 0, the same as NONE.
int rank(const std::string &level)
{
    return level == "MANAGE" ? 2 : level == "VIEW" ? 1 : 0;
}

// True when no module of the map is above the caller's own level.
bool isWithinCallersRights(const RouteCall &call, const Json &permissions)
{
    // Equal levels pass and one module too high fails the whole map. With VIEW on billing, a
    // caller asking for billing MANAGE compares 2 > 1 and is stopped; asking for VIEW compares 1 >
    // 1 and goes on. A level that is not text counts as 0, and an empty map passes.
    for (const auto &[module, level] : permissions.items()) {
        if (rank(level.is_string() ? level.get<std::string>() : std::string()) > rank(call.level(module)))
            return false;
    }
    return true;
}

// True when no module of the map is above the caller's own level; otherwise answers 403.
bool withinCallersRights(RouteCall &call, const Json &permissions)
{
    if (isWithinCallersRights(call, permissions))
        return true;
    call.refuse(403, "You can't give more access than you have.");
    return false;
}

// True when the member holds no right above the caller's own: a member may change or remove only
// such members, so nobody takes away access they could not give. Otherwise answers 403.
bool heldWithinCallersRights(RouteCall &call, const DemoStore::Membership &member)
{
    // Looks at what the member holds today, not at what is being asked for. A change therefore
    // meets two checks: this one on the old map and withinCallersRights on the new one.
    if (isWithinCallersRights(call, member.permissions))
        return true;
    call.refuse(403, "You can't change or remove a member with access you don't have.");
    return false;
}

// Handed out by reference so that the push_back in saveRolePreset lands in the store's own list; a
// copy would lose the new preset.
std::vector<DemoStore::RolePreset> &presetsOf(RouteCall &call, const std::string &organizationId)
{
    return call.store().rolePresets[organizationId];
}

// The result points into the store's preset list and may dangle once a preset is added, so use it
// at once and don't keep it.
const DemoStore::RolePreset *preset(RouteCall &call, const std::string &organizationId, const std::string &id)
{
    for (const auto &p : presetsOf(call, organizationId)) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

// The store's preset of a name that looks like this one (see nameKey).
const DemoStore::RolePreset *presetNamed(RouteCall &call, const std::string &name)
{
    // Both sides go through nameKey, so the saved name keeps the spelling it was typed in and only
    // the comparison is loose.
    const std::string wanted = nameKey(name);
    for (const auto &p : presetsOf(call, call.organizationId())) {
        if (nameKey(p.name) == wanted)
            return &p;
    }
    return nullptr;
}

// Reads the member's own store, not the caller's membership, which a new member may have moved.
Json memberJson(RouteCall &call, const DemoStore::Membership &m)
{
    // A membership whose user is not found is still listed, with an empty e-mail, rather than
    // failing the whole reply.
    const auto user = call.store().users.find(m.userId);
    const std::string email = user == call.store().users.end() ? std::string() : user->second.email;
    // The preset is looked up anew for each reply, by the id kept in the membership. If that id no
    // longer matches one, rolePreset is null while the permissions, being the member's own copy,
    // are sent unchanged.
    const DemoStore::RolePreset *p = m.presetId ? preset(call, m.organizationId, *m.presetId) : nullptr;
    return Json{
        {"id", m.id()},
        {"role", m.role},
        {"status", m.status},
        {"permissions", m.permissions},
        {"user", Json{{"id", m.userId}, {"email", email}, {"name", m.name ? Json(*m.name) : Json(nullptr)}}},
        {"rolePreset", p ? Json{{"id", p->id}, {"name", p->name}} : Json(nullptr)},
    };
}

Json presetJson(const DemoStore::RolePreset &p)
{
    return Json{{"id", p.id}, {"name", p.name}, {"permissions", p.permissions}};
}

// A sent map: every module the store knows, from NONE, VIEW or MANAGE; otherwise nothing.
std::optional<Json> sentPermissions(const Json &sent)
{
    if (!sent.is_object())
        return std::nullopt;
    // Starting from NONE everywhere means a module left out of the request is closed, not left as
    // it was. Sending only {"billing": "VIEW"} gives VIEW on billing and NONE on the rest.
    Json permissions = DemoStore::permissionsAll("NONE");
    for (const auto &[module, level] : sent.items()) {
        // Unknown modules are dropped before their level is looked at, so a strange level under an
        // unknown name does not spoil the map, while the same level under a known name does.
        if (!permissions.contains(module))
            continue;
        if (!level.is_string() || (level != "NONE" && level != "VIEW" && level != "MANAGE"))
            return std::nullopt;
        permissions[module] = level;
    }
    return permissions;
}

// The role, map and preset a body of an invitation or a change asks for.
struct Access {
    std::string role;
    Json permissions;
    // Set only when a CUSTOM role came from a saved preset; empty for built-in roles and for maps
    // sent directly.
    std::optional<std::string> presetId;
};

// What the body asks for, within the caller's own rights; otherwise answers 422 or 403.
std::optional<Access> requestedAccess(RouteCall &call, const Json &body)
{
    const auto role = body.find("role");
    if (role == body.end() || !role->is_string()) {
        call.refuse(422, "Choose a role.");
        return std::nullopt;
    }
    // The map is still empty here: each branch below either fills it or refuses, so the rights
    // check at the end sees a resolved map.
    Access access{role->get<std::string>(), Json(), std::nullopt};
    if (const BuiltInRole *builtIn = builtInRole(access.role)) {
        access.permissions = builtInPermissions(*builtIn);
    } else if (access.role == "CUSTOM") {
        const auto presetId = body.find("rolePresetId");
        const auto sent = body.find("permissions");
        // A preset wins over a map when both are sent, and a null counts as not sent. With
        // rolePresetId null and a permissions object, the object is used.
        if (presetId != body.end() && !presetId->is_null()) {
            // An id that is not text is treated like an id that matches nothing. The search covers
            // the caller's own store only, so another store's preset is not found either.
            const DemoStore::RolePreset *p = presetId->is_string() ? preset(call, call.organizationId(), presetId->get<std::string>())
                                                                       : nullptr;
            if (!p) {
                call.refuse(422, "Role preset not found.");
                return std::nullopt;
            }
            // Takes a copy of the preset's map; the id is kept beside it only to name the preset
            // in replies.
            access.permissions = p->permissions;
            access.presetId = p->id;
        } else if (sent != body.end() && !sent->is_null()) {
            const auto permissions = sentPermissions(*sent);
            if (!permissions) {
                call.refuse(422, "Permissions must map modules to NONE, VIEW or MANAGE.");
                return std::nullopt;
            }
            access.permissions = *permissions;
        } else {
            call.refuse(422, "A custom role needs a preset or permissions.");
            return std::nullopt;
        }
    } else {
        call.refuse(422, "Unknown role.");
        return std::nullopt;
    }
    // Comes after all branches so that built-in roles and presets are held to the caller's levels
    // as well as sent maps. A caller with only VIEW on barcodes can't hand out INVENTORY_MANAGER,
    // which manages them.
    if (!withinCallersRights(call, access.permissions))
        return std::nullopt;
    return access;
}

// The member the path names, when the caller may change it; otherwise answers 404 or 403. Hold
// the accounts lock, as every reader of the memberships and users here does.
DemoStore::Membership *changeableMember(RouteCall &call)
{
    const std::string id = call.pathPart();
    for (auto &m : call.store().memberships) {
        // A member of another store is skipped like an unknown id, so both end in the same 404.
        if (m.organizationId != call.organizationId() || m.id() != id)
            continue;
        // The refusals go from the fixed ones, owner and self, to the one that depends on levels.
        // The order decides which message is sent when several apply: an owner naming their own
        // row is told about the owner's access.
        if (m.role == "OWNER") {
            call.refuse(403, "The owner's access can't be changed.");
            return nullptr;
        }
        if (m.userId == call.session().userId) {
            call.refuse(403, "You can't change your own access.");
            return nullptr;
        }
        if (!heldWithinCallersRights(call, m))
            return nullptr;
        return &m;
    }
    call.refuse(404, "Member not found.");
    return nullptr;
}

void listMembers(RouteCall &call)
{
    // Held until the reply is built, since memberJson reads the users as well as the memberships.
    const std::unique_lock accounts = call.lockAccounts();
    Json list = Json::array();
    // Two passes over the same list bring the owner to the front and leave the others in their
    // stored order, without sorting or copying the list.
    for (const auto &m : call.store().memberships) {
        if (m.organizationId == call.organizationId() && m.role == "OWNER")
            list.push_back(memberJson(call, m));
    }
    for (const auto &m : call.store().memberships) {
        if (m.organizationId == call.organizationId() && m.role != "OWNER")
            list.push_back(memberJson(call, m));
    }
    call.reply(200, list);
}

void listRolePresets(RouteCall &call)
{
    Json builtIn = Json::array();
    for (const BuiltInRole &role : builtInRoles) {
        builtIn.push_back(Json{{"role", role.role},
                               {"label", role.label},
                               {"description", role.description},
                               {"permissions", builtInPermissions(role)}});
    }
    Json custom = Json::array();
    for (const auto &p : presetsOf(call, call.organizationId()))
        custom.push_back(presetJson(p));
    call.reply(200, Json{{"builtIn", builtIn}, {"custom", custom}});
}

// Ends in one of two ways: a pending membership of the same user in this store is renewed and
// answered with 200, or a new one is added and answered with 201.
void invite(RouteCall &call)
{
    const auto body = call.body();
    if (!body)
        return;
    // The route table took only an address or a blank; the user is found by the address alone.
    const auto emailMember = body->find("email");
    // A missing e-mail, or one that is not text, becomes empty and so meets the same refusal as a
    // blank one.
    const std::string email = emailMember != body->end() && emailMember->is_string()
                                  ? normalisedEmail(emailMember->get_ref<const std::string &>())
                                  : std::string();
    if (email.empty()) {
        call.refuse(422, "Enter a valid e-mail address.");
        return;
    }
    // Stays unset for a missing or blank name, so that renewing an invitation without a name keeps
    // the one given earlier.
    std::optional<std::string> name;
    if (const auto n = body->find("name"); n != body->end() && n->is_string() && !trimSpaces(n->get<std::string>()).empty())
        name = trimSpaces(n->get<std::string>());
    const auto access = requestedAccess(call, *body);
    if (!access)
        return;
    // Taken before the user is looked up and held to the end, because user and the loop's m are
    // references into shared lists.
    const std::unique_lock accounts = call.lockAccounts();
    DemoStore &store = call.store();
    const std::string organizationId = call.organizationId();
    const DemoStore::User &user = store.userForEmail(email);
    for (auto &m : store.memberships) {
        if (m.organizationId != organizationId || m.userId != user.id)
            continue;
        // Only a pending invitation may be renewed. For any other status the request is refused,
        // so an invitation can't be used to alter the access of someone who has joined.
        if (m.status != "PENDING") {
            call.refuse(422, "Already a member of this store.");
            return;
        }
        // A pending invitation may have been sent by someone with higher rights, so renewing it,
        // which overwrites its map, asks the same as changing a member.
        if (!heldWithinCallersRights(call, m))
            return;
        // Inviting again renews the invitation with the access asked for now.
        m.role = access->role;
        m.permissions = access->permissions;
        m.presetId = access->presetId;
        if (name)
            m.name = name;
        call.reply(200, memberJson(call, m));
        return;
    }
    // The caller's membership may move with the list: nothing below reads it.
    store.memberships.push_back(
        {user.id, organizationId, access->role, access->permissions, "PENDING", name, access->presetId});
    call.reply(201, memberJson(call, store.memberships.back()));
}

// The member the path names, as the family sends them.
std::optional<Json> currentMember(RouteCall &call)
{
    // The JSON is built under the lock and returned by value, so nothing refers to the list once
    // the lock is gone.
    const std::unique_lock accounts = call.lockAccounts();
    for (const auto &m : call.store().memberships) {
        if (m.organizationId == call.organizationId() && m.id() == call.pathPart())
            return memberJson(call, m);
    }
    return std::nullopt;
}

void updateMember(RouteCall &call)
{
    // Must stay held from the lookup to the reply: member points into the list, and another
    // request adding or removing a membership could move it.
    const std::unique_lock accounts = call.lockAccounts();
    DemoStore::Membership *member = changeableMember(call);
    if (!member)
        return;
    const auto body = call.body();
    if (!body)
        return;
    const auto access = requestedAccess(call, *body);
    if (!access)
        return;
    // Role, map and preset id are replaced together. A member moved from a preset to a built-in
    // role thus loses the preset id, and replies stop naming the old preset.
    member->role = access->role;
    member->permissions = access->permissions;
    member->presetId = access->presetId;
    call.reply(200, memberJson(call, *member));
}

void removeMember(RouteCall &call)
{
    const std::unique_lock accounts = call.lockAccounts();
    const DemoStore::Membership *member = changeableMember(call);
    if (!member)
        return;
    // The member's place comes from its distance to the start of the list: the third one gives 2.
    // This works because changeableMember returns the address of the element itself; after the
    // erase that pointer no longer stands for the removed member.
    auto &memberships = call.store().memberships;
    // The caller's membership may move with the list: nothing below reads it.
    memberships.erase(memberships.begin() + (member - memberships.data()));
    call.replyEmpty(204);
}

void saveRolePreset(RouteCall &call)
{
    const auto body = call.body();
    if (!body)
        return;
    const auto nameMember = body->find("name");
    // Trimmed before the blank check, so a name of spaces alone is refused, and the preset is
    // saved without the outer spaces.
    const std::string name = nameMember != body->end() && nameMember->is_string() ? trimSpaces(nameMember->get<std::string>())
                                                                                  : std::string();
    if (name.empty()) {
        call.refuse(422, "Name the preset.");
        return;
    }
    const auto sent = body->find("permissions");
    // Missing permissions get the same refusal as malformed ones; unlike an invitation, a preset
    // has no other source for its map.
    const auto permissions = sent != body->end() ? sentPermissions(*sent) : std::nullopt;
    if (!permissions) {
        call.refuse(422, "Permissions must map modules to NONE, VIEW or MANAGE.");
        return;
    }
    if (!withinCallersRights(call, *permissions))
        return;
    // A preset is known by its name: one saved under a name in use would silently change what the
    // members given the other one were meant to have.
    if (const DemoStore::RolePreset *named = presetNamed(call, name)) {
        call.refuse(422, "There is already a preset named \"" + named->name + "\". Choose another name.");
        return;
    }
    auto &presets = presetsOf(call, call.organizationId());
    // May move the presets already in the list, so the reply reads the new one from the back of
    // the list and not through an earlier pointer.
    presets.push_back({call.newId("rp_"), name, *permissions});
    call.reply(201, presetJson(presets.back()));
}

} // namespace

void registerTeamRoutes(RouteTable &routes)
{
    routes.get("/team/members", teamAccess, listMembers);
    routes.get("/team/role-presets", teamAccess, listRolePresets);
    // The handler itself turns away only an e-mail that normalises to nothing; for the form of the
    // address it counts on the Email kind named here.
    routes.post("/team/invite", teamAccess, {{"email", TextKind::Email, "Email"}, {"name", TextKind::Name, "Name"}},
                invite);
    routes.patch(R"(/team/members/([^/]+))", teamAccess, {}, updateMember, currentMember);
    routes.remove(R"(/team/members/([^/]+))", teamAccess, removeMember);
    routes.post("/team/role-presets", teamAccess, {{"name", TextKind::Name, "Preset name"}}, saveRolePreset);
}

} // namespace devbackend
