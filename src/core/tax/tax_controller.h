#pragma once

#include "core/categories/category_option.h"
#include "core/categories/category_repository.h"
#include "core/common/request_generation.h"
#include "core/products/product_repository.h"
#include "core/tax/tax_repository.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AuthController;

// The state behind the tax cards: the groups, the rules and the category tree, read together, the
// latest product search's results, a loading flag and an error text. Emits changed() after every
// change.
class TaxController : public QObject {
    Q_OBJECT
public:
    TaxController(TaxRepository taxes, CategoryRepository categories, ProductRepository products, AuthController &auth,
                  QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    std::optional<QString> errorMessage() const { return m_error; }
    // The latest load failed; a failed change leaves this as it was, so the cards can tell lists
    // they could not read from empty ones.
    bool loadFailed() const { return m_loadFailed; }
    const QList<TaxGroup> &groups() const { return m_groups; }
    const QList<TaxRule> &rules() const { return m_rules; }
    const QList<Category> &categories() const { return m_categories; }
    const QList<Product> &productResults() const { return m_productResults; }
    // The text the product results answer (trimmed); none before a search answered.
    const std::optional<QString> &answeredProductQuery() const { return m_answeredProductQuery; }
    // Every top-level category followed by its children, labelled "Parent > Child".
    QList<CategoryOption> categoryOptions() const;

    // Groups, rules, then categories, one after another; the three lists change together or not
    // at all. Never raises; a newer load makes an older one's reply count for nothing.
    QCoro::Task<> load();

    // True once the change is made, also when the reload after it fails (its text then stands in
    // errorMessage()); false with errorMessage() set. Never raise.
    // A create goes with its action's idempotency key.
    QCoro::Task<bool> createRule(CreateTaxRuleInput input, QString idempotencyKey);
    QCoro::Task<bool> deleteRule(QString ruleId);
    QCoro::Task<bool> createGroup(QString name, QString idempotencyKey);
    QCoro::Task<bool> deleteGroup(QString groupId);

    // The first page of products matching the trimmed text; a blank text clears the results
    // without a request. Only the latest search's reply is kept; failures change nothing. Never
    // raises.
    QCoro::Task<> searchProducts(QString query);

Q_SIGNALS:
    void changed();

private:
    using Request = std::function<QCoro::Task<>(QString token)>;
    QCoro::Task<bool> mutate(Request request);

    TaxRepository m_taxes;
    CategoryRepository m_categoryRepository;
    ProductRepository m_products;
    AuthController &m_auth;

    RequestGeneration m_loads;
    RequestGeneration m_searches;
    bool m_loading = false;
    std::optional<QString> m_error;
    bool m_loadFailed = false;
    QList<TaxGroup> m_groups;
    QList<TaxRule> m_rules;
    QList<Category> m_categories;
    QList<Product> m_productResults;
    std::optional<QString> m_answeredProductQuery;
};
