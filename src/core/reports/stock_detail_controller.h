#pragma once

#include "core/products/product_models.h"
#include "core/products/product_repository.h"
#include "core/reports/inventory_reports_repository.h"
#include "core/reports/report_fetch_controller.h"

#include <QList>

// The stock movements of the chosen period, of every product or of the one chosen. init() asks
// for the product list and the report together; the list is asked for once. The chosen product
// counts as part of the selection: only the latest load lands.
class StockDetailController : public ReportFetchController {
    Q_OBJECT
public:
    StockDetailController(InventoryReportsRepository reports, ProductRepository products, AuthController &auth,
                          Clock &clock, QObject *parent = nullptr);

    // The first page of products, for the filter; empty until it arrives.
    const QList<Product> &products() const { return m_products; }
    // The product list could not be fetched; the report is for all products then.
    bool productsFailed() const { return m_productsFailed; }
    // None: all products.
    const std::optional<QString> &selectedProductId() const { return m_selectedProductId; }
    const std::optional<StockDetailReport> &report() const { return m_report; }
    bool hasReport() const override { return m_report.has_value(); }

    // Starts the product list, then loads the report. Never raises.
    QCoro::Task<> init();
    void setProductFilter(std::optional<QString> productId);

    QCoro::Task<> load() override;
    QCoro::Task<std::optional<QByteArray>> exportFile(ExportKind kind) override;

private:
    QCoro::Task<> loadProducts();

    InventoryReportsRepository m_reports;
    ProductRepository m_productRepository;
    QList<Product> m_products;
    bool m_productsFailed = false;
    std::optional<QString> m_selectedProductId;
    std::optional<StockDetailReport> m_report;
};
