#include "core/challans/delivery_challan_repository.h"

#include "core/api/api_path.h"
#include "core/api/query_string.h"

namespace {

// Coroutines get copies of everything, so the repository may go away while a request runs.

template <typename T>
QCoro::Task<T> getRecord(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.get(path, token);
    co_return T::fromJson(reply);
}

template <typename T>
QCoro::Task<T> postRecord(ApiClient api, QString path, Json body, QString token)
{
    const Json reply = co_await api.post(path, std::move(body), token);
    co_return T::fromJson(reply);
}

} // namespace

DeliveryChallanRepository::DeliveryChallanRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QString DeliveryChallanRepository::listPath(const std::optional<QString> &search)
{
    QueryString query;
    if (search)
        query.addOptional(QStringLiteral("search"), *search);
    return query.appendTo(ApiPath{"delivery-challans"});
}

QCoro::Task<DeliveryChallanPage> DeliveryChallanRepository::list(QString bearerToken,
                                                                 std::optional<QString> search) const
{
    return getRecord<DeliveryChallanPage>(m_api, listPath(search), bearerToken);
}

QCoro::Task<DeliveryChallan> DeliveryChallanRepository::getOne(QString bearerToken, QString challanId) const
{
    return getRecord<DeliveryChallan>(m_api, ApiPath{"delivery-challans", challanId}, bearerToken);
}

QCoro::Task<DeliveryChallan> DeliveryChallanRepository::create(QString bearerToken,
                                                              CreateDeliveryChallanInput input) const
{
    return postRecord<DeliveryChallan>(m_api, ApiPath{"delivery-challans"}, input.toJson(), bearerToken);
}

QCoro::Task<Bill> DeliveryChallanRepository::convert(QString bearerToken, QString challanId,
                                                     CreateBillInput input) const
{
    return postRecord<Bill>(m_api, ApiPath{"delivery-challans", challanId, "convert"}, input.toJson(), bearerToken);
}
