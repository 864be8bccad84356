#include "dev_backend/catalogue/category_routes.h"

#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"
#include "dev_backend/server/field_limits.h"

#include <algorithm>

namespace devbackend {

namespace {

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
std::string categoryNameOf(const Json &body, RouteCall &call)
{
    const auto it = body.find("name");
    const std::string name = it != body.end() && it->is_string() ? trimSpaces(it->get<std::string>()) : "";
    if (name.empty()) {
        call.refuse(422, "Category name is required");
        return name;
    }
    return name;
}

// Whether another category under the same parent has the name, ignoring case.
bool siblingHasName(const CatalogStore &catalog, const std::string &parentId, const std::string &name,
                    const std::string &selfId)
{
    return std::any_of(catalog.categories.begin(), catalog.categories.end(), [&](const auto &c) {
        return c.parentId == parentId && c.id != selfId && toLowerAscii(c.name) == toLowerAscii(name);
    });
}

const RouteAccess categoryAccess = RouteAccess::of("categories");

void listCategories(RouteCall &call)
{
    const CatalogStore &catalog = call.catalog();
    Json tree = Json::array();
    for (const auto &c : catalog.categories) {
        if (c.parentId.empty())
            tree.push_back(categoryJson(catalog, c));
    }
    call.reply(200, tree);
}

void createCategory(RouteCall &call)
{
    CatalogStore &catalog = call.catalog();
    const auto body = call.body();
    if (!body)
        return;
    const std::string name = categoryNameOf(*body, call);
    if (name.empty())
        return;
    std::string parentId;
    if (const auto it = body->find("parentId"); it != body->end() && !it->is_null()) {
        const CatalogStore::Category *parent = it->is_string() ? catalog.category(it->get<std::string>()) : nullptr;
        if (!parent) {
            call.refuse(422, "Parent category not found");
            return;
        }
        if (!parent->parentId.empty()) {
            call.refuse(422, "Sub-categories cannot have sub-categories of their own");
            return;
        }
        parentId = parent->id;
    }
    if (siblingHasName(catalog, parentId, name, {})) {
        call.refuse(422, "A category named " + name + " already exists here");
        return;
    }
    catalog.categories.push_back({call.newId("cat_"), name, parentId});
    call.reply(201, categoryJson(catalog, catalog.categories.back()));
}

// The category the path names, as the family sends it.
std::optional<Json> currentCategory(RouteCall &call)
{
    if (const CatalogStore::Category *category = call.catalog().category(call.pathPart()))
        return categoryJson(call.catalog(), *category);
    return std::nullopt;
}

void renameCategory(RouteCall &call)
{
    CatalogStore &catalog = call.catalog();
    const std::string id = call.pathPart();
    const auto it = std::find_if(catalog.categories.begin(), catalog.categories.end(),
                                 [&](const auto &c) { return c.id == id; });
    if (it == catalog.categories.end()) {
        call.refuse(404, "Category not found");
        return;
    }
    const auto body = call.body();
    if (!body)
        return;
    const std::string name = categoryNameOf(*body, call);
    if (name.empty())
        return;
    if (siblingHasName(catalog, it->parentId, name, id)) {
        call.refuse(422, "A category named " + name + " already exists here");
        return;
    }
    it->name = name;
    call.reply(200, categoryJson(catalog, *it));
}

void deleteCategory(RouteCall &call)
{
    CatalogStore &catalog = call.catalog();
    const std::string id = call.pathPart();
    if (!catalog.category(id)) {
        call.refuse(404, "Category not found");
        return;
    }
    const std::vector<std::string> ids = catalog.withDescendants(id);
    const auto filed = [&](const std::string &categoryId) { return std::find(ids.begin(), ids.end(), categoryId) != ids.end(); };
    const auto product = std::find_if(catalog.products.begin(), catalog.products.end(),
                                      [&](const auto &p) { return p.categoryId && filed(*p.categoryId); });
    if (product != catalog.products.end()) {
        call.refuse(422, "Products are filed under this category (" + product->name + "). Move them first.");
        return;
    }
    std::erase_if(catalog.categories, [&](const auto &c) { return filed(c.id); });
    call.replyEmpty(204);
}

} // namespace

void registerCategoryRoutes(RouteTable &routes)
{
    // The products screen files products under them; tax rules name them.
    routes.get("/categories", categoryAccess.alsoReadBy({"products", "settings"}), listCategories);
    const TextFields category{{"name", TextKind::Name, "Category name"}};
    routes.post("/categories", categoryAccess, category, createCategory);
    routes.patch(R"(/categories/([^/]+))", categoryAccess, category, renameCategory, currentCategory);
    routes.remove(R"(/categories/([^/]+))", categoryAccess, deleteCategory);
}

} // namespace devbackend
