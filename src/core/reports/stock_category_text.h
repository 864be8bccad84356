#pragma once

#include <QString>

#include <optional>

// A stock report's category cell: the name, or "Uncategorized" for a product without one.
QString stockCategoryText(const std::optional<QString> &categoryName);
