#pragma once

#include "core/categories/category_models.h"
#include "core/tax/tax_models.h"

#include <QList>
#include <QString>

#include <optional>

// What a product is filed under, as far as its tax rules care: its id (none before it is saved),
// its category and its tax group.
struct ProductTaxTarget {
    std::optional<QString> productId;
    std::optional<QString> categoryId;
    std::optional<QString> taxGroupId;

    bool operator==(const ProductTaxTarget &) const = default;
};

// The rule a bill line of a product is charged by, and the words that tell a shop where it comes
// from. The back-end picks the most specific rule: the product's own, then a rule for its
// category or the nearest category above it, then one for its tax group, then the store's
// default; among rules of one level the first in the store's list wins. Without any, a bill
// charges no GST.
class ProductTaxRate {
public:
    static ProductTaxRate resolve(const QList<TaxRule> &rules, const ProductTaxTarget &target,
                                  const QList<Category> &categoryTree);

    const std::optional<TaxRule> &rule() const { return m_rule; }

    // "GST 18% (CGST 9% + SGST 9%, or IGST 18% out of state) · from the rule for category
    // "Food > Biscuits"". Categories are named by their path in the tree; a group missing from
    // groups is not named.
    QString text(const QList<Category> &categoryTree, const QList<TaxGroup> &groups) const;

private:
    std::optional<TaxRule> m_rule;
};
