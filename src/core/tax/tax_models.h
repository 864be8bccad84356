#pragma once

#include "core/api/json.h"

#include <QList>
#include <QString>

#include <optional>

// What a tax rule applies to, as the back-end words it.
namespace TaxScope {
inline const QString storeDefault = QStringLiteral("STORE_DEFAULT");
inline const QString category = QStringLiteral("CATEGORY");
inline const QString product = QStringLiteral("PRODUCT");
inline const QString group = QStringLiteral("GROUP");
} // namespace TaxScope

// A GST rule of the store: its scope (any word, held as it comes), the target it names and the
// three percentages.
struct TaxRule {
    QString id;
    QString scope;
    std::optional<QString> categoryId;
    std::optional<QString> productId;
    // The product a product's rule taxes, by name, when the back-end says it.
    std::optional<QString> productName;
    std::optional<QString> taxGroupId;
    std::optional<QString> name;
    double cgstPercent = 0;
    double sgstPercent = 0;
    double igstPercent = 0;

    // TypeError for a missing or mistyped required key, or a percentage that is not a number.
    static TaxRule fromJson(const Json &json);
    bool operator==(const TaxRule &) const = default;
};

// A tag products carry so that one rule taxes them all.
struct TaxGroup {
    QString id;
    QString name;

    static TaxGroup fromJson(const Json &json);
    bool operator==(const TaxGroup &) const = default;
};

// The body of a new rule. Only the target id that matches the scope goes out, so choices made
// for another scope may stay set.
struct CreateTaxRuleInput {
    QString scope;
    std::optional<QString> categoryId;
    std::optional<QString> productId;
    std::optional<QString> taxGroupId;
    QString name; // empty: no label
    std::optional<double> cgstPercent;
    std::optional<double> sgstPercent;
    std::optional<double> igstPercent;

    // "scope", the target id of the scope when set, "name" when not empty, then each percentage
    // that is set.
    Json toJson() const;
};
