#include "core/products/product_controller.h"

#include "core/auth/auth_controller.h"
#include "core/auth/request_failure.h"
#include "core/common/user_error_text.h"

#include <QPointer>

ProductController::ProductController(ProductRepository products, CategoryRepository categories, AuthController &auth,
                                     QObject *parent)
    : QObject(parent)
    , m_productRepository(std::move(products))
    , m_categoryRepository(std::move(categories))
    , m_auth(auth)
{
}

QList<CategoryOption> ProductController::categoryOptions() const
{
    return categoryOptionsOf(m_categories);
}

QCoro::Task<> ProductController::load()
{
    QPointer<ProductController> guard(this);
    const RequestGeneration::Token generation = m_loads.next();
    const ProductRepository products = m_productRepository;
    const CategoryRepository categories = m_categoryRepository;
    const QString search = m_searchText;
    const std::optional<QString> categoryId = m_categoryFilter;
    AuthController &auth = m_auth;

    m_loading = true;
    m_error.reset();
    Q_EMIT changed();

    try {
        const auto listProducts = [products, search, categoryId](QString token) {
            return products.list(token, search, categoryId);
        };
        const ProductPage page = co_await auth.authorizedRequest(listProducts);
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        const auto listUnits = [products](QString token) { return products.listUnits(token); };
        const QList<ProductUnit> units = co_await auth.authorizedRequest(listUnits);
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        const auto getTree = [categories](QString token) { return categories.getTree(token); };
        const QList<Category> tree = co_await auth.authorizedRequest(getTree);
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_products = page.items;
        m_total = page.total;
        m_units = units;
        m_categories = tree;
    } catch (...) {
        const QString message = userErrorText(std::current_exception());
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_error = message;
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> ProductController::search(QString text)
{
    m_searchText = std::move(text);
    return load();
}

QCoro::Task<> ProductController::filterByCategory(std::optional<QString> categoryId)
{
    m_categoryFilter = std::move(categoryId);
    return load();
}

QCoro::Task<bool> ProductController::createProduct(ProductInput input)
{
    const ProductRepository repository = m_productRepository;
    return mutate([repository, input](QString token) {
        return callIgnoringReply(repository, &ProductRepository::create, token, input);
    });
}

QCoro::Task<bool> ProductController::updateProduct(QString productId, ProductInput input)
{
    const ProductRepository repository = m_productRepository;
    return mutate([repository, productId, input](QString token) {
        return callIgnoringReply(repository, &ProductRepository::update, token, productId, input);
    });
}

QCoro::Task<bool> ProductController::deleteProduct(QString productId)
{
    const ProductRepository repository = m_productRepository;
    return mutate([repository, productId](QString token) { return repository.remove(token, productId); });
}

QCoro::Task<bool> ProductController::createUnit(QString name)
{
    const ProductRepository repository = m_productRepository;
    return mutate([repository, name](QString token) {
        return callIgnoringReply(repository, &ProductRepository::createUnit, token, name);
    });
}

QCoro::Task<bool> ProductController::mutate(Request request)
{
    return changeThenReload<ProductController>(this, &ProductController::m_error, m_auth, std::move(request));
}

#include "moc_product_controller.cpp"
