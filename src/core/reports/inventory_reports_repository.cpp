#include "core/reports/inventory_reports_repository.h"

namespace {

// The stock detail's path with the period, then the product when there is one.
QString stockDetailPath(const QString &suffix, const ReportDayRange &days, const std::optional<QString> &productId)
{
    ReportQueryItems product;
    if (productId)
        product.append({QStringLiteral("productId"), *productId});
    return reportPeriodPath(QStringLiteral("/reports/stock-detail") + suffix, days, {}, product);
}

} // namespace

InventoryReportsRepository::InventoryReportsRepository(ApiClient api)
    : m_api(api)
    , m_stockSummary(api, QStringLiteral("/reports/stock-summary"))
    , m_itemCategoryWise(api, QStringLiteral("/reports/item-category-wise"))
    , m_salePurchaseByCategoryItem(std::move(api), QStringLiteral("/reports/sale-purchase-by-category-item"))
{
}

QCoro::Task<StockSummaryReport> InventoryReportsRepository::getStockSummary(QString token) const
{
    return m_stockSummary.getReport(std::move(token), std::nullopt);
}

QCoro::Task<QByteArray> InventoryReportsRepository::exportStockSummaryXlsx(QString token) const
{
    return m_stockSummary.exportXlsx(std::move(token), std::nullopt);
}

QCoro::Task<QByteArray> InventoryReportsRepository::exportStockSummaryCsv(QString token) const
{
    return m_stockSummary.exportCsv(std::move(token), std::nullopt);
}

QCoro::Task<ItemCategoryWiseReport> InventoryReportsRepository::getItemCategoryWise(QString token) const
{
    return m_itemCategoryWise.getReport(std::move(token), std::nullopt);
}

QCoro::Task<QByteArray> InventoryReportsRepository::exportItemCategoryWiseXlsx(QString token) const
{
    return m_itemCategoryWise.exportXlsx(std::move(token), std::nullopt);
}

QCoro::Task<QByteArray> InventoryReportsRepository::exportItemCategoryWiseCsv(QString token) const
{
    return m_itemCategoryWise.exportCsv(std::move(token), std::nullopt);
}

QCoro::Task<StockDetailReport> InventoryReportsRepository::getStockDetail(QString token, ReportDayRange days,
                                                                          std::optional<QString> productId) const
{
    return getRecord<StockDetailReport>(m_api, stockDetailPath(QString(), days, productId), std::move(token));
}

// The exports come back as the bytes received, like every report's: the CSV is saved exactly as
// the back-end wrote it, and a reply of another type (a proxy's web page) is refused.
QCoro::Task<QByteArray> InventoryReportsRepository::exportStockDetailXlsx(QString token, ReportDayRange days,
                                                                          std::optional<QString> productId) const
{
    return m_api.getFile(stockDetailPath(QStringLiteral("/export.xlsx"), days, productId), std::move(token),
                         ApiClient::xlsxMediaType());
}

QCoro::Task<QByteArray> InventoryReportsRepository::exportStockDetailCsv(QString token, ReportDayRange days,
                                                                         std::optional<QString> productId) const
{
    return m_api.getFile(stockDetailPath(QStringLiteral("/export.csv"), days, productId), std::move(token),
                         ApiClient::csvMediaType());
}

QCoro::Task<SalePurchaseByCategoryItemReport>
InventoryReportsRepository::getSalePurchaseByCategoryItem(QString token, ReportDayRange days) const
{
    return m_salePurchaseByCategoryItem.getReport(std::move(token), days);
}

QCoro::Task<QByteArray> InventoryReportsRepository::exportSalePurchaseByCategoryItemXlsx(QString token,
                                                                                         ReportDayRange days) const
{
    return m_salePurchaseByCategoryItem.exportXlsx(std::move(token), days);
}

QCoro::Task<QByteArray> InventoryReportsRepository::exportSalePurchaseByCategoryItemCsv(QString token,
                                                                                        ReportDayRange days) const
{
    return m_salePurchaseByCategoryItem.exportCsv(std::move(token), days);
}
