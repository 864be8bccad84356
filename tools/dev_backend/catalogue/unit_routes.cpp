/*
 * Lists, creates and deletes the units of measure in the catalogue, answering in JSON. Names are
 * trimmed and lowered before they are compared or stored, which lets the duplicate check be a
 * plain comparison. Deletion looks through the products first and is refused while one of them
 * refers to the unit.
 */
#include "dev_backend/catalogue/unit_routes.h"

#include "dev_backend/server/field_limits.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"

#include <algorithm>

namespace devbackend {

namespace {

Json unitJson(const CatalogStore::Unit &unit)
{
    return Json{{"id", unit.id}, {"name", unit.name}};
}

// Units are the catalogue's, kept from the products screens and from the settings page alike.
const RouteAccess unitAccess = RouteAccess::of("products").alsoKeptBy({"settings"});

void listUnits(RouteCall &call)
{
    Json list = Json::array();
    for (const auto &unit : call.catalog().units)
        list.push_back(unitJson(unit));
    call.reply(200, list);
}

void createUnit(RouteCall &call)
{
    CatalogStore &catalog = call.catalog();
    const auto body = call.body();
    if (!body)
        return;
    const auto it = body->find("name");
    // " KG " becomes "kg" here, and that form is both stored and sent back. A name that is missing
    // or not text becomes empty and is refused below.
    const std::string name = it != body->end() && it->is_string() ? toLowerAscii(trimSpaces(it->get<std::string>())) : "";
    if (name.empty()) {
        call.refuse(422, "Unit name is required");
        return;
    }
    if (std::any_of(catalog.units.begin(), catalog.units.end(), [&](const auto &u) { return u.name == name; })) {
        call.refuse(422, "Unit " + name + " already exists");
        return;
    }
    catalog.units.push_back({call.newId("unit_"), name});
    call.reply(201, unitJson(catalog.units.back()));
}

void deleteUnit(RouteCall &call)
{
    CatalogStore &catalog = call.catalog();
    const std::string id = call.pathPart();
    const CatalogStore::Unit *unit = catalog.unit(id);
    if (!unit) {
        call.refuse(404, "Unit not found");
        return;
    }
    // Finds the first product with the unit instead of merely testing for one, because the refusal
    // names it.
    const auto user = std::find_if(catalog.products.begin(), catalog.products.end(),
                                   [&](const auto &p) { return p.unitId == id; });
    if (user != catalog.products.end()) {
        call.refuse(422, "Unit " + unit->name + " is used by " + user->name);
        return;
    }
    // Comes last: the refusal above still reads the name through unit, which must not be used once
    // the list has changed.
    std::erase_if(catalog.units, [&](const auto &u) { return u.id == id; });
    call.replyEmpty(204);
}

} // namespace

// Reading and changing share one access value, unlike the tax routes, where reads are opened
// wider.
void registerUnitRoutes(RouteTable &routes)
{
    routes.get("/units", unitAccess, listUnits);
    routes.post("/units", unitAccess, {{"name", TextKind::Name, "Unit name"}}, createUnit);
    routes.remove(R"(/units/([^/]+))", unitAccess, deleteUnit);
}

} // namespace devbackend
