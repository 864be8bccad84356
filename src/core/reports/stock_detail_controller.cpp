#include "core/reports/stock_detail_controller.h"

#include "core/auth/auth_controller.h"

#include <QPointer>

StockDetailController::StockDetailController(InventoryReportsRepository reports, ProductRepository products,
                                             AuthController &auth, Clock &clock, QObject *parent)
    : ReportController(auth, clock, QStringLiteral("Failed to load the stock detail report."), true, parent)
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
    QPointer<StockDetailController> guard(this);
    const RequestGeneration::Token token = beginLoad();
    const std::optional<QString> productId = m_selectedProductId;
    const ReportDayRange days = range();
    const InventoryReportsRepository repository = m_reports;
    std::optional<StockDetailReport> record;
    std::exception_ptr failure;
    try {
        const auto fetch = [repository, days, productId](QString accessToken) {
            return repository.getStockDetail(accessToken, days, productId);
        };
        record = co_await auth().authorizedRequest(fetch);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard || !isCurrentLoad(token))
        co_return;
    if (record)
        m_report = std::move(record);
    endLoad(failure);
}

QCoro::Task<std::optional<QByteArray>> StockDetailController::exportFile(ExportKind kind)
{
    QPointer<StockDetailController> guard(this);
    beginExport(kind);
    const std::optional<QString> productId = m_selectedProductId;
    const ReportDayRange days = range();
    const InventoryReportsRepository repository = m_reports;
    std::optional<QByteArray> bytes;
    std::exception_ptr failure;
    try {
        const auto fetch = [repository, days, productId, kind](QString accessToken) {
            return kind == ExportKind::csv ? repository.exportStockDetailCsv(accessToken, days, productId)
                                           : repository.exportStockDetailXlsx(accessToken, days, productId);
        };
        bytes = co_await auth().authorizedRequest(fetch);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return std::nullopt;
    endExport(kind, failure);
    co_return bytes;
}

#include "moc_stock_detail_controller.cpp"
