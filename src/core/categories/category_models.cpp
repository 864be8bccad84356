#include "core/categories/category_models.h"

#include "core/api/type_error.h"

Category Category::fromJson(const Json &json)
{
    Category category;
    category.id = jsonString(json, "id");
    category.name = jsonString(json, "name");
    jsonOptionalString(json, "parentId");
    if (const Json *children = jsonOptionalArray(json, "children"))
        category.children = listFromJson(*children);
    return category;
}

QList<Category> Category::listFromJson(const Json &array)
{
    if (!array.is_array())
        throw TypeError(QStringLiteral("Expected a JSON array of categories"));
    QList<Category> categories;
    categories.reserve(static_cast<qsizetype>(array.size()));
    for (const Json &item : array)
        categories.append(fromJson(item));
    return categories;
}
