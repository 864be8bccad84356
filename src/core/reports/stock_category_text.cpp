#include "core/reports/stock_category_text.h"

QString stockCategoryText(const std::optional<QString> &categoryName)
{
    return categoryName.value_or(QStringLiteral("Uncategorized"));
}
