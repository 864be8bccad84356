#include "core/tax/tax_models.h"

TaxRule TaxRule::fromJson(const Json &json)
{
    TaxRule rule;
    rule.id = jsonString(json, "id");
    rule.scope = jsonString(json, "scope");
    rule.categoryId = jsonOptionalString(json, "categoryId");
    rule.productId = jsonOptionalString(json, "productId");
    rule.productName = jsonOptionalString(json, "productName");
    rule.taxGroupId = jsonOptionalString(json, "taxGroupId");
    rule.name = jsonOptionalString(json, "name");
    rule.cgstPercent = jsonDouble(json, "cgstPercent");
    rule.sgstPercent = jsonDouble(json, "sgstPercent");
    rule.igstPercent = jsonDouble(json, "igstPercent");
    return rule;
}

TaxGroup TaxGroup::fromJson(const Json &json)
{
    return {jsonString(json, "id"), jsonString(json, "name")};
}

Json CreateTaxRuleInput::toJson() const
{
    Json body = Json::object();
    body["scope"] = ::toJson(scope);
    const auto putTarget = [&](const QString &targetScope, const char *key, const std::optional<QString> &id) {
        if (scope == targetScope && id)
            body[key] = ::toJson(*id);
    };
    putTarget(TaxScope::category, "categoryId", categoryId);
    putTarget(TaxScope::product, "productId", productId);
    putTarget(TaxScope::group, "taxGroupId", taxGroupId);
    if (!name.isEmpty())
        body["name"] = ::toJson(name);
    const auto putPercent = [&](const char *key, std::optional<double> percent) {
        if (percent)
            body[key] = *percent;
    };
    putPercent("cgstPercent", cgstPercent);
    putPercent("sgstPercent", sgstPercent);
    putPercent("igstPercent", igstPercent);
    return body;
}
