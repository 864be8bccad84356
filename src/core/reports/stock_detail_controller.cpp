#include "core/reports/stock_detail_controller.h"

#include "core/auth/auth_controller.h"

#include <QPointer>

StockDetailController::StockDetailController(InventoryReportsRepository reports, ProductRepository products,
                                             AuthController &auth, Clock &clock, QObject *parent)
    : ReportFetchController(auth, clock, QStringLiteral("Failed to load the stock detail report."), true, parent)
    , m_reports(std::move(reports))
    , m_productRepository(std::move(products))
{
}

QCoro::Task<> StockDetailController::init()
{
    (void)loadProducts();
    co_await load();
}

QCoro::Task<> StockDetailController::loadProducts()
{
    QPointer<StockDetailController> guard(this);
    const ProductRepository repository = m_productRepository;
    std::optional<ProductPage> page;
    try {
        const auto fetch = [repository](QString accessToken) { return repository.list(accessToken); };
        page = co_await auth().authorizedRequest(fetch);
    } catch (...) {
        // The filter then offers "All products" alone, with a line saying why.
    }
    if (!guard)
        co_return;
    if (page)
        m_products = std::move(page->items);
    else
        m_productsFailed = true;
    Q_EMIT changed();
}

void StockDetailController::setProductFilter(std::optional<QString> productId)
{
    m_selectedProductId = std::move(productId);
    Q_EMIT changed();
    (void)load();
}

QCoro::Task<> StockDetailController::load()
{
    const auto fetch = [repository = m_reports, days = range(), productId = m_selectedProductId](QString accessToken) {
        return repository.getStockDetail(accessToken, days, productId);
    };
    return loadInto(m_report, fetch);
}

QCoro::Task<std::optional<QByteArray>> StockDetailController::exportFile(ExportKind kind)
{
    const auto fetch = [repository = m_reports, days = range(), productId = m_selectedProductId,
                        kind](QString accessToken) {
        return kind == ExportKind::csv ? repository.exportStockDetailCsv(accessToken, days, productId)
                                       : repository.exportStockDetailXlsx(accessToken, days, productId);
    };
    return exportWith(kind, fetch);
}

#include "moc_stock_detail_controller.cpp"
