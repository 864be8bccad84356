#pragma once

#include "core/categories/category_option.h"
#include "core/categories/category_repository.h"
#include "core/common/request_generation.h"
#include "core/products/product_repository.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AuthController;

// The state behind the products screen: the first page of products with its total, the units,
// the category tree, the search and filter, a loading flag and an error text. Emits changed()
// after every change.
class ProductController : public QObject {
    Q_OBJECT
public:
    ProductController(ProductRepository products, CategoryRepository categories, AuthController &auth,
                      QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    std::optional<QString> error() const { return m_error; }
    const QList<Product> &products() const { return m_products; }
    qint64 total() const { return m_total; }
    const QList<ProductUnit> &units() const { return m_units; }
    const QList<Category> &categories() const { return m_categories; }
    QString searchText() const { return m_searchText; }
    std::optional<QString> categoryFilter() const { return m_categoryFilter; }

    // Top-level categories, each followed by its children; deeper levels are left out.
    QList<CategoryOption> categoryOptions() const;

    // Reloads products, units and the tree, one after the other; replaces them only when all
    // three arrived. Never raises. A newer load makes an older one's replies count for nothing.
    QCoro::Task<> load();
    // The text as given (the screen trims it); empty sends no search key.
    QCoro::Task<> search(QString text);
    // None clears the filter.
    QCoro::Task<> filterByCategory(std::optional<QString> categoryId);

    // True on success, after the reload; false with error() set. Never raise.
    QCoro::Task<bool> createProduct(ProductInput input);
    QCoro::Task<bool> updateProduct(QString productId, ProductInput input);
    QCoro::Task<bool> deleteProduct(QString productId);
    QCoro::Task<bool> createUnit(QString name);

Q_SIGNALS:
    void changed();

private:
    using Request = std::function<QCoro::Task<>(QString token)>;
    QCoro::Task<bool> mutate(Request request);

    ProductRepository m_productRepository;
    CategoryRepository m_categoryRepository;
    AuthController &m_auth;

    RequestGeneration m_loads;
    bool m_loading = false;
    std::optional<QString> m_error;
    QList<Product> m_products;
    qint64 m_total = 0;
    QList<ProductUnit> m_units;
    QList<Category> m_categories;
    QString m_searchText;
    std::optional<QString> m_categoryFilter;
};
