/*
 * Serves the product categories over HTTP as a tree of at most two levels, with creation, renaming
 * and deletion. The catalogue holds them as a flat list linked by parentId, where an empty
 * parentId marks a top-level category; categoryJson builds the nesting when answering. Each
 * handler first locks the backend's mutex, then asks for the catalogue and stops if it gets none.
 * Changes go through managedCatalog, the listing through storeCatalog.
 */
#include "category_routes.h"

#include "catalog_access.h"
#include "dev_backend.h"
#include "http_util.h"

#include <httplib.h>

#include <algorithm>

namespace devbackend {

namespace {

// Calls itself for each category whose parentId is this one's id, so children come in list order.
// The recursion ends because parent links form no loop: a new category can only point to one that
// already exists, and renaming leaves the link alone.
Json categoryJson(const CatalogStore &catalog, const CatalogStore::Category &category)
{
    Json children = Json::array();
    for (const auto &c : catalog.categories) {
        if (c.parentId == category.id)
            children.push_back(categoryJson(catalog, c));
    }
    return Json{
        {"id", category.id},
        {"name", category.name},
        {"parentId", category.parentId.empty() ? Json(nullptr) : Json(category.parentId)},
        {"children", children},
    };
}

// The trimmed name of a body, or empty after answering 422.
std::string nameOf(const Json &body, httplib::Response &res)
{
    const auto it = body.find("name");
    const std::string name = it != body.end() && it->is_string() ? trimSpaces(it->get<std::string>()) : "";
    if (name.empty())
        sendError(res, 422, "Category name is required");
    return name;
}

// Whether another category under the same parent has the name, ignoring case.
bool siblingHasName(const CatalogStore &catalog, const std::string &parentId, const std::string &name,
                    const std::string &selfId)
{
    // selfId leaves the category being renamed out of the search, so "Milk" can become "MILK".
    // Creation passes an empty id, having none yet. The same name under different parents is
    // allowed.
    return std::any_of(catalog.categories.begin(), catalog.categories.end(), [&](const auto &c) {
        return c.parentId == parentId && c.id != selfId && toLowerAscii(c.name) == toLowerAscii(name);
    });
}

} // namespace

void registerCategoryRoutes(httplib::Server &server, DevBackend &backend)
{
    server.Get("/categories", [&backend](const httplib::Request &req, httplib::Response &res) {
        // Held until the handler returns, since the catalogue pointer is used right up to the
        // building of the reply.
        std::lock_guard lock(backend.mutex());
        CatalogStore *catalog = storeCatalog(backend, req, res);
        if (!catalog)
            return;
        Json tree = Json::array();
        // Only top-level categories start a branch; the others appear inside their parent's
        // children and would otherwise be listed twice.
        for (const auto &c : catalog->categories) {
            if (c.parentId.empty())
                tree.push_back(categoryJson(*catalog, c));
        }
        sendJson(res, 200, tree);
    });

    server.Post("/categories", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        CatalogStore *catalog = managedCatalog(backend, req, res, "categories");
        if (!catalog)
            return;
        const auto body = objectBody(req, res);
        if (!body)
            return;
        const std::string name = nameOf(*body, res);
        if (name.empty())
            return;
        std::string parentId;
        // Absent or null means top level. A value that is not text is treated like an unknown id
        // and refused.
        if (const auto it = body->find("parentId"); it != body->end() && !it->is_null()) {
            const CatalogStore::Category *parent = it->is_string() ? catalog->category(it->get<std::string>()) : nullptr;
            if (!parent) {
                sendError(res, 422, "Parent category not found");
                return;
            }
            // Keeps the tree at two levels: with Milk under Dairy, Dairy can be a parent but Milk
            // cannot.
            if (!parent->parentId.empty()) {
                sendError(res, 422, "Sub-categories cannot have sub-categories of their own");
                return;
            }
            // The id is copied out, so nothing here depends on the parent's place in the list when
            // push_back below may move its elements.
            parentId = parent->id;
        }
        if (siblingHasName(*catalog, parentId, name, {})) {
            sendError(res, 422, "A category named " + name + " already exists here");
            return;
        }
        catalog->categories.push_back({backend.store().newId("cat_"), name, parentId});
        sendJson(res, 201, categoryJson(*catalog, catalog->categories.back()));
    });

    // Changes the name only; a parentId in the body is ignored, so a category cannot be moved this
    // way. The id is looked up before the body is read, so an unknown one gives 404 whatever was
    // sent.
    server.Patch(R"(/categories/([^/]+))", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        CatalogStore *catalog = managedCatalog(backend, req, res, "categories");
        if (!catalog)
            return;
        const std::string id = req.matches[1];
        const auto it = std::find_if(catalog->categories.begin(), catalog->categories.end(),
                                     [&](const auto &c) { return c.id == id; });
        if (it == catalog->categories.end()) {
            sendError(res, 404, "Category not found");
            return;
        }
        const auto body = objectBody(req, res);
        if (!body)
            return;
        const std::string name = nameOf(*body, res);
        if (name.empty())
            return;
        // Compared with the siblings under the category's present parent, passing its own id so
        // that it does not clash with itself.
        if (siblingHasName(*catalog, it->parentId, name, id)) {
            sendError(res, 422, "A category named " + name + " already exists here");
            return;
        }
        it->name = name;
        sendJson(res, 200, categoryJson(*catalog, *it));
    });

    server.Delete(R"(/categories/([^/]+))", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        CatalogStore *catalog = managedCatalog(backend, req, res, "categories");
        if (!catalog)
            return;
        const std::string id = req.matches[1];
        if (!catalog->category(id)) {
            sendError(res, 404, "Category not found");
            return;
        }
        // One list of ids serves both the product check and the erase, so the categories removed
        // are exactly those found to hold no products.
        const std::vector<std::string> ids = catalog->withDescendants(id);
        const auto filed = [&](const std::string &categoryId) { return std::find(ids.begin(), ids.end(), categoryId) != ids.end(); };
        // A product's category is optional and is tested before it is read; products without one
        // never block a deletion. The first match is kept because the refusal names it.
        const auto product = std::find_if(catalog->products.begin(), catalog->products.end(),
                                          [&](const auto &p) { return p.categoryId && filed(*p.categoryId); });
        if (product != catalog->products.end()) {
            sendError(res, 422, "Products are filed under this category (" + product->name + "). Move them first.");
            return;
        }
        // Sub-categories go in the same pass as their parent, so none is left pointing to a
        // category that no longer exists.
        std::erase_if(catalog->categories, [&](const auto &c) { return filed(c.id); });
        res.status = 204;
    });
}

} // namespace devbackend
