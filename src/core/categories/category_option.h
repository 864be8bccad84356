#pragma once

#include "core/categories/category_models.h"

#include <QList>
#include <QString>

// One choice of a category picker: a top-level category by its name, a sub-category as
// "Parent > Child".
struct CategoryOption {
    QString id;
    QString label;

    bool operator==(const CategoryOption &) const = default;
};

// Every top-level category of the tree, each followed by its children; deeper levels are left out.
QList<CategoryOption> categoryOptionsOf(const QList<Category> &tree);
