#include "core/product/product_repository.h"

#include "core/api/api_path.h"
#include "core/api/query_string.h"
#include "core/api/type_error.h"

namespace {

template <typename T>
QList<T> listOf(const Json &array)
{
    if (!array.is_array())
        throw TypeError(QStringLiteral("Expected a JSON array"));
    QList<T> items;
    items.reserve(static_cast<qsizetype>(array.size()));
    for (const Json &item : array)
        items.append(T::fromJson(item));
    return items;
}

// Coroutines get copies of everything, so the repository may go away while a request runs.

QCoro::Task<ProductPage> getPage(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.get(path, token);
    co_return ProductPage::fromJson(reply);
}

QCoro::Task<Product> getProduct(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.get(path, token);
    co_return Product::fromJson(reply);
}

QCoro::Task<Product> postProduct(ApiClient api, QString path, Json body, QString token)
{
    const Json reply = co_await api.post(path, std::move(body), token);
    co_return Product::fromJson(reply);
}

QCoro::Task<Product> patchProduct(ApiClient api, QString path, Json body, QString token)
{
    const Json reply = co_await api.patch(path, std::move(body), token);
    co_return Product::fromJson(reply);
}

QCoro::Task<> deleteAt(ApiClient api, QString path, QString token)
{
    co_await api.deleteRequest(path, token);
}

QCoro::Task<QList<ProductUnit>> getUnits(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.getList(path, token);
    co_return listOf<ProductUnit>(reply);
}

QCoro::Task<ProductUnit> postUnit(ApiClient api, QString path, Json body, QString token)
{
    const Json reply = co_await api.post(path, std::move(body), token);
    co_return ProductUnit::fromJson(reply);
}

QCoro::Task<QList<StockLedgerEntry>> getLedger(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.getList(path, token);
    co_return listOf<StockLedgerEntry>(reply);
}

QCoro::Task<StockLedgerEntry> postAdjustment(ApiClient api, QString path, Json body, QString token)
{
    const Json reply = co_await api.post(path, std::move(body), token);
    co_return StockLedgerEntry::fromJson(reply);
}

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
                                                 std::optional<QString> categoryId) const
{
    QueryString query;
    if (search)
        query.addOptional(QStringLiteral("search"), *search);
    if (categoryId)
        query.add(QStringLiteral("categoryId"), *categoryId);
    return getPage(m_api, query.appendTo(ApiPath{"products"}), bearerToken);
}

QCoro::Task<Product> ProductRepository::findByBarcode(QString bearerToken, QString value) const
{
    return getProduct(m_api, ApiPath{"products", "by-barcode", value}, bearerToken);
}

QCoro::Task<Product> ProductRepository::create(QString bearerToken, ProductInput input) const
{
    return postProduct(m_api, ApiPath{"products"}, input.toJson(), bearerToken);
}

QCoro::Task<Product> ProductRepository::update(QString bearerToken, QString productId, ProductInput input) const
{
    return patchProduct(m_api, ApiPath{"products", productId}, input.toJson(), bearerToken);
}

QCoro::Task<> ProductRepository::remove(QString bearerToken, QString productId) const
{
    return deleteAt(m_api, ApiPath{"products", productId}, bearerToken);
}

QCoro::Task<QList<ProductUnit>> ProductRepository::listUnits(QString bearerToken) const
{
    return getUnits(m_api, ApiPath{"units"}, bearerToken);
}

QCoro::Task<ProductUnit> ProductRepository::createUnit(QString bearerToken, QString name) const
{
    return postUnit(m_api, ApiPath{"units"}, nameBody(name), bearerToken);
}

QCoro::Task<> ProductRepository::deleteUnit(QString bearerToken, QString unitId) const
{
    return deleteAt(m_api, ApiPath{"units", unitId}, bearerToken);
}

QCoro::Task<QList<StockLedgerEntry>> ProductRepository::listStockLedger(QString bearerToken, QString productId) const
{
    return getLedger(m_api, ApiPath{"products", productId, "stock"}, bearerToken);
}

QCoro::Task<StockLedgerEntry> ProductRepository::adjustStock(QString bearerToken, QString productId, double change,
                                                             QString note) const
{
    return postAdjustment(m_api, ApiPath{"products", productId, "stock", "adjustments"},
                          adjustmentBody(change, note), bearerToken);
}
