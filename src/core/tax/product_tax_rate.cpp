#include "core/tax/product_tax_rate.h"

#include "core/common/number_format.h"

#include <algorithm>

namespace {

bool findCategoryPath(const QList<Category> &level, const QString &id, QList<const Category *> &path)
{
    for (const Category &category : level) {
        path.append(&category);
        if (category.id == id || findCategoryPath(category.children, id, path))
            return true;
        path.removeLast();
    }
    return false;
}

// The categories from the top of the tree down to the one with that id; empty when it is not there.
QList<const Category *> categoryPath(const QList<Category> &tree, const QString &id)
{
    QList<const Category *> path;
    findCategoryPath(tree, id, path);
    return path;
}

// The product's category first, then each one above it, as the back-end climbs the tree. A
// category the tree does not hold is still asked for on its own.
QList<QString> categoryLineage(const QList<Category> &tree, const QString &id)
{
    QList<QString> lineage;
    const QList<const Category *> path = categoryPath(tree, id);
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        lineage.append((*it)->id);
    if (lineage.isEmpty())
        lineage.append(id);
    return lineage;
}

QString categoryLabel(const QList<Category> &tree, const QString &id)
{
    QStringList names;
    for (const Category *category : categoryPath(tree, id))
        names.append(category->name);
    return names.join(QStringLiteral(" > "));
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Within the state a bill charges CGST and SGST, to another state IGST.
QString ratesText(const TaxRule &rule)
{
    const QString gst = formatRate(rule.cgstPercent + rule.sgstPercent);
    const QString igst = formatRate(rule.igstPercent);
    const QString zero = formatRate(0);
    if (gst == zero && igst == zero)
        return QStringLiteral("GST 0%");
    const QString heads = QStringLiteral("CGST %1 + SGST %2").arg(formatRate(rule.cgstPercent), formatRate(rule.sgstPercent));
    if (gst == igst)
        return QStringLiteral("GST %1 (%2, or IGST %3 out of state)").arg(gst, heads, igst);
    return QStringLiteral("GST %1 in state (%2), IGST %3 out of state").arg(gst, heads, igst);
}

QString sourceText(const TaxRule &rule, const QList<Category> &tree, const QList<TaxGroup> &groups)
{
    if (rule.scope == TaxScope::product)
        return QStringLiteral("set for this product");
    if (rule.scope == TaxScope::category) {
        const QString label = categoryLabel(tree, rule.categoryId.value_or(QString()));
        return label.isEmpty() ? QStringLiteral("from its category's rule")
                               : QStringLiteral("from the rule for category ") + quoted(label);
    }
    if (rule.scope == TaxScope::group) {
        const auto group = std::find_if(groups.begin(), groups.end(),
                                        [&](const TaxGroup &g) { return g.id == rule.taxGroupId; });
        return group == groups.end() ? QStringLiteral("from its tax group's rule")
                                     : QStringLiteral("from the rule for tax group ") + quoted(group->name);
    }
    return QStringLiteral("the store's default rate");
}

} // namespace

ProductTaxRate ProductTaxRate::resolve(const QList<TaxRule> &rules, const ProductTaxTarget &target,
                                       const QList<Category> &categoryTree)
{
    const auto first = [&rules](const QString &scope, const auto &applies) -> std::optional<TaxRule> {
        const auto it = std::find_if(rules.begin(), rules.end(),
                                     [&](const TaxRule &rule) { return rule.scope == scope && applies(rule); });
        return it == rules.end() ? std::nullopt : std::optional<TaxRule>(*it);
    };
    ProductTaxRate rate;
    if (target.productId)
        rate.m_rule = first(TaxScope::product, [&](const TaxRule &rule) { return rule.productId == target.productId; });
    if (!rate.m_rule && target.categoryId) {
        for (const QString &categoryId : categoryLineage(categoryTree, *target.categoryId)) {
            rate.m_rule = first(TaxScope::category, [&](const TaxRule &rule) { return rule.categoryId == categoryId; });
            if (rate.m_rule)
                break;
        }
    }
    if (!rate.m_rule && target.taxGroupId)
        rate.m_rule = first(TaxScope::group, [&](const TaxRule &rule) { return rule.taxGroupId == target.taxGroupId; });
    if (!rate.m_rule)
        rate.m_rule = first(TaxScope::storeDefault, [](const TaxRule &) { return true; });
    return rate;
}

QString ProductTaxRate::text(const QList<Category> &categoryTree, const QList<TaxGroup> &groups) const
{
    if (!m_rule)
        return QStringLiteral("No GST · no tax rule applies and the store has no default rate, so bills charge none");
    return ratesText(*m_rule) + QStringLiteral(" · ") + sourceText(*m_rule, categoryTree, groups);
}
