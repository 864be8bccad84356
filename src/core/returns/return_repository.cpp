#include "core/returns/return_repository.h"

#include "core/api/api_path.h"

namespace {

// Coroutines get copies of everything, so the repository may go away while a request runs.

QCoro::Task<ReturnResult> postReturn(ApiClient api, Json body, QString token)
{
    const QString path = ApiPath{"returns"};
    const Json reply = co_await api.post(path, std::move(body), token);
    co_return ReturnResult::fromJson(reply);
}

QCoro::Task<QList<ReturnResult>> getReturns(ApiClient api, QString token)
{
    const QString path = ApiPath{"returns"};
    const Json reply = co_await api.getList(path, token);
    QList<ReturnResult> results;
    for (const Json &element : reply)
        results.append(ReturnResult::fromJson(element));
    co_return results;
}

} // namespace

ReturnRepository::ReturnRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QCoro::Task<ReturnResult> ReturnRepository::create(QString bearerToken, CreateReturnInput input) const
{
    return postReturn(m_api, input.toJson(), bearerToken);
}

QCoro::Task<QList<ReturnResult>> ReturnRepository::listAll(QString bearerToken) const
{
    return getReturns(m_api, bearerToken);
}
