/*
 * Serves listing, creating and deleting a store's units over HTTP. Each handler takes the backend
 * lock before it looks up the catalogue and holds it until it returns, so a check and the change
 * after it see the same data. A handler that gets no catalogue or body stops at once and adds no
 * response of its own.
 */
#include "unit_routes.h"

#include "catalog_access.h"
#include "dev_backend.h"
#include "http_util.h"

#include <httplib.h>

#include <algorithm>

namespace devbackend {

namespace {

Json unitJson(const CatalogStore::Unit &unit)
{
    return Json{{"id", unit.id}, {"name", unit.name}};
}

} // namespace

void registerUnitRoutes(httplib::Server &server, DevBackend &backend)
{
    server.Get("/units", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        CatalogStore *catalog = storeCatalog(backend, req, res);
        if (!catalog)
            return;
        Json list = Json::array();
        for (const auto &unit : catalog->units)
            list.push_back(unitJson(unit));
        sendJson(res, 200, list);
    });

    server.Post("/units", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        CatalogStore *catalog = managedCatalog(backend, req, res, "products");
        if (!catalog)
            return;
        const auto body = objectBody(req, res);
        if (!body)
            return;
        const auto it = body->find("name");
        // A missing or non-string name becomes empty and gets the same 422 as a blank one; " KG "
        // becomes "kg".
        const std::string name = it != body->end() && it->is_string() ? toLowerAscii(trimSpaces(it->get<std::string>())) : "";
        if (name.empty()) {
            sendError(res, 422, "Unit name is required");
            return;
        }
        // Names added here are already trimmed and lower-cased, so plain equality is enough to
        // refuse "Kg" when "kg" exists.
        if (std::any_of(catalog->units.begin(), catalog->units.end(), [&](const auto &u) { return u.name == name; })) {
            sendError(res, 422, "Unit " + name + " already exists");
            return;
        }
        catalog->units.push_back({backend.store().newId("unit_"), name});
        sendJson(res, 201, unitJson(catalog->units.back()));
    });

    server.Delete(R"(/units/([^/]+))", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        CatalogStore *catalog = managedCatalog(backend, req, res, "products");
        if (!catalog)
            return;
        const std::string id = req.matches[1];
        const CatalogStore::Unit *unit = catalog->unit(id);
        if (!unit) {
            sendError(res, 404, "Unit not found");
            return;
        }
        // Products refer to a unit by id, so the first one holding this id blocks the deletion and
        // is named in the error; otherwise it would keep an id with no unit behind it.
        const auto user = std::find_if(catalog->products.begin(), catalog->products.end(),
                                       [&](const auto &p) { return p.unitId == id; });
        if (user != catalog->products.end()) {
            sendError(res, 422, "Unit " + unit->name + " is used by " + user->name);
            return;
        }
        std::erase_if(catalog->units, [&](const auto &u) { return u.id == id; });
        res.status = 204;
    });
}

} // namespace devbackend
