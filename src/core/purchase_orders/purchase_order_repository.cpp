#include "core/purchase_orders/purchase_order_repository.h"

#include "core/api/api_path.h"
#include "core/api/query_string.h"

namespace {

// Coroutines get copies of everything, so the repository may go away while a request runs.

QCoro::Task<PurchasePage> getPage(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.get(path, token);
    co_return PurchasePage::fromJson(reply);
}

QCoro::Task<Purchase> postPurchase(ApiClient api, QString path, Json body, QString token)
{
    const Json reply = co_await api.post(path, std::move(body), token);
    co_return Purchase::fromJson(reply);
}

QCoro::Task<> deleteAt(ApiClient api, QString path, QString token)
{
    co_await api.deleteRequest(path, token);
}

} // namespace

PurchaseOrderRepository::PurchaseOrderRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QCoro::Task<PurchasePage> PurchaseOrderRepository::list(QString bearerToken, std::optional<QString> search) const
{
    QueryString query;
    if (search)
        query.addOptional(QStringLiteral("search"), *search);
    return getPage(m_api, query.appendTo(ApiPath{"purchase-orders"}), bearerToken);
}

QCoro::Task<Purchase> PurchaseOrderRepository::create(QString bearerToken, PurchaseOrderInput input) const
{
    return postPurchase(m_api, ApiPath{"purchase-orders"}, input.toJson(), bearerToken);
}

QCoro::Task<> PurchaseOrderRepository::remove(QString bearerToken, QString orderId) const
{
    return deleteAt(m_api, ApiPath{"purchase-orders", orderId}, bearerToken);
}

QCoro::Task<Purchase> PurchaseOrderRepository::convert(QString bearerToken, QString orderId) const
{
    return postPurchase(m_api, ApiPath{"purchase-orders", orderId, "convert"}, Json::object(), bearerToken);
}
