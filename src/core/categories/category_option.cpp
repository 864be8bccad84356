#include "core/categories/category_option.h"

QList<CategoryOption> categoryOptionsOf(const QList<Category> &tree)
{
    QList<CategoryOption> options;
    for (const Category &parent : tree) {
        options.append({parent.id, parent.name});
        for (const Category &child : parent.children)
            options.append({child.id, parent.name + QStringLiteral(" > ") + child.name});
    }
    return options;
}
