#pragma once

#include <QString>

#include <optional>

// A stock report's category cell: the name, or "Uncategorized" for a product without one.
QString stockCategoryText(const std::optional<QString> &categoryName);

// A quantity that may add up products of several units: with two decimals when it is one unit's,
// "—" when it is none (kilograms and pieces are never added).
QString stockQuantityText(const std::optional<double> &quantity);
