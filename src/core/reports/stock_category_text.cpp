#include "core/reports/stock_category_text.h"

#include "core/common/number_format.h"

QString stockCategoryText(const std::optional<QString> &categoryName)
{
    return categoryName.value_or(QStringLiteral("Uncategorized"));
}

QString stockQuantityText(const std::optional<double> &quantity)
{
    return quantity ? formatQuantity(*quantity) : QStringLiteral("—");
}
