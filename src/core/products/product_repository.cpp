#include "core/products/product_repository.h"

#include "core/api/api_path.h"
#include "core/api/query_string.h"
#include "core/api/record_requests.h"
#include "core/api/type_error.h"

namespace {

Json nameBody(const QString &name)
{
    Json body = Json::object();
    body["name"] = toJson(name);
    return body;
}

Json adjustmentBody(double change, const QString &note)
{
    Json body = Json::object();
    body["change"] = change;
    body["note"] = toJson(note);
    return body;
}

} // namespace

ProductPage ProductPage::fromJson(const Json &json)
{
    return {listOf<Product>(jsonArray(json, "items")), jsonInt(json, "total")};
}

ProductRepository::ProductRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QCoro::Task<ProductPage> ProductRepository::list(QString bearerToken, std::optional<QString> search,
                                                 std::optional<QString> categoryId,
                                                 std::optional<PageRequest> page) const
{
    QueryString query;
    if (search)
        query.addOptional(QStringLiteral("search"), *search);
    if (categoryId)
        query.add(QStringLiteral("categoryId"), *categoryId);
    query.addPage(page);
    return getRecord<ProductPage>(m_api, query.appendTo(ApiPath{"products"}), bearerToken);
}

QCoro::Task<Product> ProductRepository::findByBarcode(QString bearerToken, QString value) const
{
    return getRecord<Product>(m_api, ApiPath{"products", "by-barcode", value}, bearerToken);
}

QCoro::Task<Product> ProductRepository::create(QString bearerToken, ProductInput input, QString idempotencyKey) const
{
    return createRecord<Product>(m_api, ApiPath{"products"}, input.toJson(), bearerToken, idempotencyKey);
}

QCoro::Task<Product> ProductRepository::update(QString bearerToken, QString productId, ProductInput input,
                                               std::optional<qint64> version) const
{
    return patchRecord<Product>(m_api, ApiPath{"products", productId}, input.toJson(), bearerToken, version);
}

QCoro::Task<> ProductRepository::remove(QString bearerToken, QString productId) const
{
    return deleteAt(m_api, ApiPath{"products", productId}, bearerToken);
}

QCoro::Task<QList<ProductUnit>> ProductRepository::listUnits(QString bearerToken) const
{
    return getRecords<ProductUnit>(m_api, ApiPath{"units"}, bearerToken);
}

QCoro::Task<ProductUnit> ProductRepository::createUnit(QString bearerToken, QString name, QString idempotencyKey) const
{
    return createRecord<ProductUnit>(m_api, ApiPath{"units"}, nameBody(name), bearerToken, idempotencyKey);
}

QCoro::Task<> ProductRepository::deleteUnit(QString bearerToken, QString unitId) const
{
    return deleteAt(m_api, ApiPath{"units", unitId}, bearerToken);
}

QCoro::Task<QList<StockLedgerEntry>> ProductRepository::listStockLedger(QString bearerToken, QString productId) const
{
    return getRecords<StockLedgerEntry>(m_api, ApiPath{"products", productId, "stock"}, bearerToken);
}

QCoro::Task<StockLedgerEntry> ProductRepository::adjustStock(QString bearerToken, QString productId, double change,
                                                             QString note, QString idempotencyKey) const
{
    return createRecord<StockLedgerEntry>(m_api, ApiPath{"products", productId, "stock", "adjustments"},
                                          adjustmentBody(change, note), bearerToken, idempotencyKey);
}
