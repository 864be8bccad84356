#pragma once

#include "core/reports/inventory_report_models.h"
#include "core/reports/report_repository.h"

#include <optional>

// The four stock reports with their CSV and Excel renderings. The stock summary and the item-
// and category-wise stock describe the stock now and carry no query; the stock detail and the
// sales and purchases by category and item cover the days asked for, the stock detail of one
// product when one is given ("&productId=" after the period, encoded, on all three requests).
class InventoryReportsRepository {
public:
    explicit InventoryReportsRepository(ApiClient api);

    // The reports with one query for all three requests, as the report frame's repository, for
    // the report controllers.
    const ReportRepository<StockSummaryReport> &stockSummary() const { return m_stockSummary; }
    const ReportRepository<ItemCategoryWiseReport> &itemCategoryWise() const { return m_itemCategoryWise; }
    const ReportRepository<SalePurchaseByCategoryItemReport> &salePurchaseByCategoryItem() const
    {
        return m_salePurchaseByCategoryItem;
    }

    QCoro::Task<StockSummaryReport> getStockSummary(QString token) const;
    QCoro::Task<QByteArray> exportStockSummaryXlsx(QString token) const;
    QCoro::Task<QByteArray> exportStockSummaryCsv(QString token) const;

    QCoro::Task<ItemCategoryWiseReport> getItemCategoryWise(QString token) const;
    QCoro::Task<QByteArray> exportItemCategoryWiseXlsx(QString token) const;
    QCoro::Task<QByteArray> exportItemCategoryWiseCsv(QString token) const;

    QCoro::Task<StockDetailReport> getStockDetail(QString token, ReportDayRange days,
                                                  std::optional<QString> productId) const;
    QCoro::Task<QByteArray> exportStockDetailXlsx(QString token, ReportDayRange days,
                                                  std::optional<QString> productId) const;
    QCoro::Task<QByteArray> exportStockDetailCsv(QString token, ReportDayRange days,
                                                 std::optional<QString> productId) const;

    QCoro::Task<SalePurchaseByCategoryItemReport> getSalePurchaseByCategoryItem(QString token,
                                                                                ReportDayRange days) const;
    QCoro::Task<QByteArray> exportSalePurchaseByCategoryItemXlsx(QString token, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportSalePurchaseByCategoryItemCsv(QString token, ReportDayRange days) const;

private:
    ApiClient m_api;
    ReportRepository<StockSummaryReport> m_stockSummary;
    ReportRepository<ItemCategoryWiseReport> m_itemCategoryWise;
    ReportRepository<SalePurchaseByCategoryItemReport> m_salePurchaseByCategoryItem;
};
