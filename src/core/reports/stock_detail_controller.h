#pragma once

#include "core/common/request_generation.h"
#include "core/products/product_models.h"
#include "core/products/product_repository.h"
#include "core/reports/inventory_reports_repository.h"
#include "core/reports/report_fetch_controller.h"

#include <QList>

// The stock movements of the chosen period, of every product or of the one chosen. init() asks
// for the first page of products and the report together; the filter's text then searches the
// products. The chosen product counts as part of the selection: only the latest load lands.
class StockDetailController : public ReportFetchController {
    Q_OBJECT
public:
    StockDetailController(InventoryReportsRepository reports, ProductRepository products, AuthController &auth,
                          Clock &clock, QObject *parent = nullptr);

    // The latest search's products (the first page for an empty text), for the filter; empty
    // until the first arrives.
    const QList<Product> &products() const { return m_products; }
    // The latest search failed; the products shown before stay.
    bool productsFailed() const { return m_productsFailed; }
    // None: all products.
    const std::optional<QString> &selectedProductId() const { return m_selectedProductId; }
    const std::optional<StockDetailReport> &report() const { return m_report; }
    bool hasReport() const override { return m_report.has_value(); }

    // Starts the product list, then loads the report. Never raises.
    QCoro::Task<> init();
    // Only the latest search lands; the chosen product stays chosen whatever it returns.
    QCoro::Task<> searchProducts(QString text);
    void setProductFilter(std::optional<QString> productId);

    QCoro::Task<> load() override;
    QCoro::Task<std::optional<QByteArray>> exportFile(ExportKind kind) override;

private:
    InventoryReportsRepository m_reports;
    ProductRepository m_productRepository;
    QList<Product> m_products;
    bool m_productsFailed = false;
    RequestGeneration m_searches;
    std::optional<QString> m_selectedProductId;
    std::optional<StockDetailReport> m_report;
};
