#include "core/products/product_controller.h"

#include "core/auth/auth_controller.h"
#include "core/auth/request_failure.h"

ProductController::ProductController(ProductRepository products, CategoryRepository categories, AuthController &auth,
                                     QObject *parent)
    : ListLoader(auth, parent, Paging::Pages)
    , m_productRepository(std::move(products))
    , m_categoryRepository(std::move(categories))
{
}

QList<CategoryOption> ProductController::categoryOptions() const
{
    return categoryOptionsOf(categories());
}

ProductController::Request ProductController::request(std::optional<PageRequest> page) const
{
    AuthController &controller = auth();
    const ProductRepository products = m_productRepository;
    const QString search = m_searchText;
    const std::optional<QString> categoryId = m_categoryFilter;
    if (!page) {
        const CategoryRepository categories = m_categoryRepository;
        const QPointer<const ProductController> self(this);
        const RequestGeneration::Token token = m_firstPages.next();
        return [&controller, products, categories, search, categoryId, self, token] {
            return firstPage(controller, products, categories, search, categoryId, self, token);
        };
    }
    const QList<ProductUnit> units = this->units();
    const QList<Category> tree = categories();
    return authorized([products, search, categoryId, page, units, tree](QString token) -> QCoro::Task<ProductCatalogue> {
        return nextPage(products, token, search, categoryId, *page, units, tree);
    });
}

QCoro::Task<ProductCatalogue> ProductController::firstPage(AuthController &auth, ProductRepository products,
                                                           CategoryRepository categories, QString search,
                                                           std::optional<QString> categoryId,
                                                           QPointer<const ProductController> controller,
                                                           RequestGeneration::Token token)
{
    const auto isCurrent = [&controller, token] { return controller && controller->m_firstPages.isCurrent(token); };
    const auto listProducts = [products, search, categoryId](QString bearer) {
        return products.list(bearer, search, categoryId);
    };
    ProductPage page = co_await auth.authorizedRequest(listProducts);
    // A newer load took over; the loader drops this one whatever it carries.
    if (!isCurrent())
        co_return ProductCatalogue{};
    const auto listUnits = [products](QString bearer) { return products.listUnits(bearer); };
    QList<ProductUnit> units = co_await auth.authorizedRequest(listUnits);
    if (!isCurrent())
        co_return ProductCatalogue{};
    const auto getTree = [categories](QString bearer) { return categories.getTree(bearer); };
    QList<Category> tree = co_await auth.authorizedRequest(getTree);
    co_return ProductCatalogue{std::move(page.items), page.total, std::move(units), std::move(tree)};
}

QCoro::Task<ProductCatalogue> ProductController::nextPage(ProductRepository products, QString bearer, QString search,
                                                          std::optional<QString> categoryId, PageRequest page,
                                                          QList<ProductUnit> units, QList<Category> tree)
{
    ProductPage next = co_await products.list(bearer, search, categoryId, page);
    co_return ProductCatalogue{std::move(next.items), next.total, std::move(units), std::move(tree)};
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

QCoro::Task<bool> ProductController::createProduct(ProductInput input, QString idempotencyKey)
{
    const ProductRepository repository = m_productRepository;
    return changeThenReload([repository, input, idempotencyKey](QString token) {
        return callIgnoringReply(repository, &ProductRepository::create, token, input, idempotencyKey);
    });
}

QCoro::Task<bool> ProductController::updateProduct(QString productId, ProductInput input, std::optional<qint64> version)
{
    const ProductRepository repository = m_productRepository;
    return changeThenReload([repository, productId, input, version](QString token) {
        return callIgnoringReply(repository, &ProductRepository::update, token, productId, input, version);
    });
}

QCoro::Task<bool> ProductController::deleteProduct(QString productId)
{
    const ProductRepository repository = m_productRepository;
    return changeThenReload([repository, productId](QString token) { return repository.remove(token, productId); });
}

QCoro::Task<bool> ProductController::createUnit(QString name, QString idempotencyKey)
{
    const ProductRepository repository = m_productRepository;
    return changeThenReload([repository, name, idempotencyKey](QString token) {
        return callIgnoringReply(repository, &ProductRepository::createUnit, token, name, idempotencyKey);
    });
}

#include "moc_product_controller.cpp"
