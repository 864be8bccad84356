#include "core/tax/tax_controller.h"

#include "core/auth/auth_controller.h"
#include "core/auth/request_failure.h"
#include "core/common/user_error_text.h"

#include <QPointer>

TaxController::TaxController(TaxRepository taxes, CategoryRepository categories, ProductRepository products,
                             AuthController &auth, QObject *parent)
    : QObject(parent)
    , m_taxes(std::move(taxes))
    , m_categoryRepository(std::move(categories))
    , m_products(std::move(products))
    , m_auth(auth)
{
}

QList<CategoryOption> TaxController::categoryOptions() const
{
    return categoryOptionsOf(m_categories);
}

QCoro::Task<> TaxController::load()
{
    QPointer<TaxController> guard(this);
    const RequestGeneration::Token generation = m_loads.next();
    const TaxRepository taxes = m_taxes;
    const CategoryRepository categories = m_categoryRepository;
    AuthController &auth = m_auth;

    m_loading = true;
    m_error.reset();
    Q_EMIT changed();

    try {
        const auto listGroups = [taxes](QString token) { return taxes.listGroups(token); };
        const auto listRules = [taxes](QString token) { return taxes.listRules(token); };
        const auto getTree = [categories](QString token) { return categories.getTree(token); };
        const QList<TaxGroup> groups = co_await auth.authorizedRequest(listGroups);
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        const QList<TaxRule> rules = co_await auth.authorizedRequest(listRules);
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        const QList<Category> tree = co_await auth.authorizedRequest(getTree);
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_groups = groups;
        m_rules = rules;
        m_categories = tree;
        m_loadFailed = false;
    } catch (...) {
        const QString message = userErrorText(std::current_exception());
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_error = message;
        m_loadFailed = true;
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<bool> TaxController::createRule(CreateTaxRuleInput input, QString idempotencyKey)
{
    const TaxRepository taxes = m_taxes;
    return mutate([taxes, input, idempotencyKey](QString token) {
        return callIgnoringReply(taxes, &TaxRepository::createRule, token, input, idempotencyKey);
    });
}

QCoro::Task<bool> TaxController::deleteRule(QString ruleId)
{
    const TaxRepository taxes = m_taxes;
    return mutate([taxes, ruleId](QString token) { return taxes.deleteRule(token, ruleId); });
}

QCoro::Task<bool> TaxController::createGroup(QString name, QString idempotencyKey)
{
    const TaxRepository taxes = m_taxes;
    return mutate([taxes, name, idempotencyKey](QString token) {
        return callIgnoringReply(taxes, &TaxRepository::createGroup, token, name, idempotencyKey);
    });
}

QCoro::Task<bool> TaxController::deleteGroup(QString groupId)
{
    const TaxRepository taxes = m_taxes;
    return mutate([taxes, groupId](QString token) { return taxes.deleteGroup(token, groupId); });
}

QCoro::Task<bool> TaxController::mutate(Request request)
{
    return changeThenReload<TaxController>(this, &TaxController::m_error, m_auth, std::move(request));
}

QCoro::Task<> TaxController::searchProducts(QString query)
{
    QPointer<TaxController> guard(this);
    const RequestGeneration::Token generation = m_searches.next();
    const QString text = query.trimmed();
    if (text.isEmpty()) {
        m_productResults.clear();
        m_answeredProductQuery.reset();
        Q_EMIT changed();
        co_return;
    }
    const ProductRepository products = m_products;
    AuthController &auth = m_auth;
    try {
        const auto search = [products, text](QString token) { return products.list(token, text); };
        const ProductPage page = co_await auth.authorizedRequest(search);
        if (!guard || !m_searches.isCurrent(generation))
            co_return;
        m_productResults = page.items;
        m_answeredProductQuery = text;
        Q_EMIT changed();
    } catch (...) {
        // A failed search leaves the last results; the person types on.
    }
}

#include "moc_tax_controller.cpp"
