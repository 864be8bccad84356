/*
 * Serves the tax groups and tax rules of the catalogue as JSON: listing, creating and deleting
 * each. Handlers take the catalogue and the request from a RouteCall, check what was sent, answer
 * 422 or 404 with a reason when it does not hold, and change the catalogue's lists only after the
 * checks pass. Creating a rule runs through taxRuleFromBody, which builds the whole rule or gives
 * a refusal text, so a half-checked rule is never stored. Groups and rules meet in a rule of scope
 * GROUP, which must name an existing group.
 */
#include "dev_backend/catalogue/tax_routes.h"

#include "dev_backend/server/field_limits.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"

#include <algorithm>

namespace devbackend {

namespace {

// Defined before taxChoices, which is built from it: objects at namespace scope in one file are
// initialised in the order they are written.
const RouteAccess taxAccess = RouteAccess::of("settings");
// A product's form says which rule taxes it.
const RouteAccess taxChoices = taxAccess.alsoReadBy({"products"});

// An unset optional becomes JSON null rather than a missing key, so a rule has the same keys
// whatever its scope.
Json taxRouteText(const std::optional<std::string> &text)
{
    return text ? Json(*text) : Json(nullptr);
}

Json taxGroupJson(const CatalogStore::TaxGroup &group)
{
    return Json{{"id", group.id}, {"name", group.name}};
}

// productName is null both for a rule that names no product and for one whose product is not found
// in the catalogue.
Json taxRuleJson(const CatalogStore::TaxRule &rule, const CatalogStore &catalog)
{
    // A product's rule names its product, so that a list of rules reads as what each one taxes.
    const CatalogStore::Product *product = rule.productId ? catalog.product(*rule.productId) : nullptr;
    return Json{{"id", rule.id},
                {"scope", rule.scope},
                {"categoryId", taxRouteText(rule.categoryId)},
                {"productId", taxRouteText(rule.productId)},
                {"productName", product ? Json(product->name) : Json(nullptr)},
                {"taxGroupId", taxRouteText(rule.taxGroupId)},
                {"name", taxRouteText(rule.name)},
                {"cgstPercent", rule.cgstPercent},
                {"sgstPercent", rule.sgstPercent},
                {"igstPercent", rule.igstPercent}};
}

void listTaxGroups(RouteCall &call)
{
    Json list = Json::array();
    for (const auto &group : call.catalog().taxGroups)
        list.push_back(taxGroupJson(group));
    call.reply(200, list);
}

void createTaxGroup(RouteCall &call)
{
    CatalogStore &catalog = call.catalog();
    const auto body = call.body();
    if (!body)
        return;
    const auto it = body->find("name");
    // A missing name, one that is not text and one of spaces alone all end up empty here, and so
    // get the same refusal.
    const std::string name = it != body->end() && it->is_string() ? trimSpaces(it->get<std::string>()) : "";
    if (name.empty()) {
        call.refuse(422, "Tax group name is required");
        return;
    }
    // Both sides are folded for the comparison only: with "Food" held, "FOOD" is refused, while a
    // new group keeps the letters it was sent with.
    const std::string folded = toLowerAscii(name);
    if (std::any_of(catalog.taxGroups.begin(), catalog.taxGroups.end(),
                    [&](const auto &group) { return toLowerAscii(group.name) == folded; })) {
        call.refuse(422, "Tax group " + name + " already exists");
        return;
    }
    catalog.taxGroups.push_back({call.newId("tg_"), name});
    call.reply(201, taxGroupJson(catalog.taxGroups.back()));
}

void deleteTaxGroup(RouteCall &call)
{
    CatalogStore &catalog = call.catalog();
    const std::string id = call.pathPart();
    if (!catalog.taxGroup(id)) {
        call.refuse(404, "Tax group not found");
        return;
    }
    // Checked before the erase, so that no product is left carrying the id of a group that is
    // gone.
    if (std::any_of(catalog.products.begin(), catalog.products.end(),
                    [&](const auto &product) { return product.taxGroupId == id; })) {
        call.refuse(422, "Products use this tax group.");
        return;
    }
    std::erase_if(catalog.taxGroups, [&](const auto &group) { return group.id == id; });
    call.replyEmpty(204);
}

void listTaxRules(RouteCall &call)
{
    Json list = Json::array();
    for (const auto &rule : call.catalog().taxRules)
        list.push_back(taxRuleJson(rule, call.catalog()));
    call.reply(200, list);
}

// A rate of the body: 0 when absent or null; nothing (and the reason) when it is no number from 0
// to 100.
std::optional<double> taxRatePercent(const Json &body, const char *key, std::string &refusal)
{
    const auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return 0.0;
    // Both ends are allowed: 0 and 100 pass, 100.5 does not. The type is tested first because
    // get<double>() throws on text.
    if (!it->is_number() || it->get<double>() < 0 || it->get<double>() > 100) {
        refusal = std::string(key) + " must be a number from 0 to 100";
        return std::nullopt;
    }
    return it->get<double>();
}

// The rule the body describes, or the reason it is refused.
std::optional<CatalogStore::TaxRule> taxRuleFromBody(const Json &body, const CatalogStore &catalog,
                                                     std::string &refusal)
{
    // The caller must pass refusal in empty, since any text in it after the scope checks counts as
    // a failure. The id stays unset here; createTaxRule gives it once the rule is accepted.
    CatalogStore::TaxRule rule;
    const auto scope = body.find("scope");
    rule.scope = scope != body.end() && scope->is_string() ? scope->get<std::string>() : "";
    // Reads a target id from the body; absent, not text and empty all count as no target.
    const auto target = [&](const char *key) -> std::optional<std::string> {
        const auto it = body.find(key);
        if (it == body.end() || !it->is_string() || it->get<std::string>().empty())
            return std::nullopt;
        return it->get<std::string>();
    };
    // Only the id that belongs to the scope is read. A CATEGORY rule sent with a productId as well
    // keeps just its categoryId, and STORE_DEFAULT keeps none; the check for a taken target below
    // relies on this.
    if (rule.scope == "CATEGORY") {
        rule.categoryId = target("categoryId");
        if (!rule.categoryId || !catalog.category(*rule.categoryId))
            refusal = "Choose an existing category for this rule";
    } else if (rule.scope == "PRODUCT") {
        rule.productId = target("productId");
        if (!rule.productId || !std::any_of(catalog.products.begin(), catalog.products.end(),
                                            [&](const auto &product) { return product.id == *rule.productId; }))
            refusal = "Choose an existing product for this rule";
    } else if (rule.scope == "GROUP") {
        rule.taxGroupId = target("taxGroupId");
        if (!rule.taxGroupId || !catalog.taxGroup(*rule.taxGroupId))
            refusal = "Choose an existing tax group for this rule";
    } else if (rule.scope != "STORE_DEFAULT") {
        refusal = "Unknown rule scope";
    }
    if (!refusal.empty())
        return std::nullopt;
    // The label is optional: absent, null or blank leaves it unset, but a value of another type is
    // refused rather than dropped.
    if (const auto name = body.find("name"); name != body.end() && !name->is_null()) {
        if (!name->is_string()) {
            refusal = "name must be text";
            return std::nullopt;
        }
        if (const std::string label = trimSpaces(name->get<std::string>()); !label.empty())
            rule.name = label;
    }
    // All three are read before any is tested, so with several bad rates the refusal names the
    // last of them.
    const auto cgst = taxRatePercent(body, "cgstPercent", refusal);
    const auto sgst = taxRatePercent(body, "sgstPercent", refusal);
    const auto igst = taxRatePercent(body, "igstPercent", refusal);
    if (!cgst || !sgst || !igst)
        return std::nullopt;
    // Within a state the tax is split in halves; a rule that is not could never be billed.
    if (*cgst != *sgst) {
        refusal = "CGST and SGST must be equal: each is half of the tax within the state";
        return std::nullopt;
    }
    rule.cgstPercent = *cgst;
    rule.sgstPercent = *sgst;
    rule.igstPercent = *igst;
    // The unused targets are unset on both sides and compare equal, so a rule clashes on its scope
    // and its one target. For STORE_DEFAULT all three are unset, which allows a single default per
    // store.
    const bool taken = std::any_of(catalog.taxRules.begin(), catalog.taxRules.end(), [&](const auto &held) {
        return held.scope == rule.scope && held.categoryId == rule.categoryId && held.productId == rule.productId
               && held.taxGroupId == rule.taxGroupId;
    });
    if (taken) {
        refusal = rule.scope == "STORE_DEFAULT" ? "The store already has a default rule"
                                                : "A rule for this target already exists";
        return std::nullopt;
    }
    return rule;
}

void createTaxRule(RouteCall &call)
{
    CatalogStore &catalog = call.catalog();
    const auto body = call.body();
    if (!body)
        return;
    std::string refusal;
    std::optional<CatalogStore::TaxRule> rule = taxRuleFromBody(*body, catalog, refusal);
    if (!rule) {
        call.refuse(422, refusal);
        return;
    }
    rule->id = call.newId("tr_");
    // The rule is moved into the list, so the reply reads it back from there and not from the
    // emptied local.
    catalog.taxRules.push_back(std::move(*rule));
    call.reply(201, taxRuleJson(catalog.taxRules.back(), catalog));
}

void deleteTaxRule(RouteCall &call)
{
    CatalogStore &catalog = call.catalog();
    const std::string id = call.pathPart();
    // The number erased doubles as the existence test: 0 means that no rule had this id.
    if (std::erase_if(catalog.taxRules, [&](const auto &rule) { return rule.id == id; }) == 0) {
        call.refuse(404, "Tax rule not found");
        return;
    }
    call.replyEmpty(204);
}

} // namespace

// Reads take the wider taxChoices, changes the narrower taxAccess. In the delete patterns the
// captured part excludes slashes, so an id is a single path segment.
void registerTaxRoutes(RouteTable &routes)
{
    routes.get("/tax-groups", taxChoices, listTaxGroups);
    routes.post("/tax-groups", taxAccess, {{"name", TextKind::Name, "Tax group name"}}, createTaxGroup);
    routes.remove(R"(/tax-groups/([^/]+))", taxAccess, deleteTaxGroup);
    routes.get("/tax-rules", taxChoices, listTaxRules);
    routes.post("/tax-rules", taxAccess, {{"name", TextKind::Name, "Rule name"}}, createTaxRule);
    routes.remove(R"(/tax-rules/([^/]+))", taxAccess, deleteTaxRule);
}

} // namespace devbackend
