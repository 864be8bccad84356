#pragma once

#include "core/api/api_client.h"
#include "core/common/page_request.h"
#include "core/products/product_models.h"

#include <QList>

#include <optional>

// One page of the product list: the items returned and how many products match in all.
struct ProductPage {
    QList<Product> items;
    qint64 total = 0;

    // TypeError when an item fails or total is missing or not an integer.
    static ProductPage fromJson(const Json &json);
};

// The "/products" and "/units" families: products, units, the stock ledger and adjustments.
// Every call takes the bearer token first; ids and barcode values go into paths as raw segments,
// encoded on the way.
class ProductRepository {
public:
    explicit ProductRepository(ApiClient api);

    // search is sent only when not empty, categoryId whenever given; paging keys only for a page
    // after the first.
    QCoro::Task<ProductPage> list(QString bearerToken, std::optional<QString> search = std::nullopt,
                                  std::optional<QString> categoryId = std::nullopt,
                                  std::optional<PageRequest> page = std::nullopt) const;
    // ApiException 404 when no product carries the value.
    QCoro::Task<Product> findByBarcode(QString bearerToken, QString value) const;
    QCoro::Task<Product> create(QString bearerToken, ProductInput input, QString idempotencyKey) const;
    QCoro::Task<Product> update(QString bearerToken, QString productId, ProductInput input,
                                std::optional<qint64> version) const;
    QCoro::Task<> remove(QString bearerToken, QString productId) const;

    QCoro::Task<QList<ProductUnit>> listUnits(QString bearerToken) const;
    QCoro::Task<ProductUnit> createUnit(QString bearerToken, QString name, QString idempotencyKey) const;
    QCoro::Task<> deleteUnit(QString bearerToken, QString unitId) const;

    QCoro::Task<QList<StockLedgerEntry>> listStockLedger(QString bearerToken, QString productId) const;
    // The new movement.
    QCoro::Task<StockLedgerEntry> adjustStock(QString bearerToken, QString productId, double change, QString note,
                                              QString idempotencyKey) const;

private:
    ApiClient m_api;
};
