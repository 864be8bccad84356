#pragma once

#include "core/categories/category_repository.h"
#include "core/products/product_models.h"

#include <QList>
#include <QtGlobal>

// What the products screen lists: the products loaded so far with how many match in all, and
// the units and category tree read with their first page.
struct ProductCatalogue {
    QList<Product> items;
    qint64 total = 0;
    QList<ProductUnit> units;
    QList<Category> categories;
};
