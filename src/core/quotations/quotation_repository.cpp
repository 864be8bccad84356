#include "core/quotations/quotation_repository.h"

#include "core/api/api_path.h"

namespace {

// Coroutines get copies of everything, so the repository may go away while a request runs.

QCoro::Task<BillPage> getPage(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.get(path, token);
    co_return BillPage::fromJson(reply);
}

QCoro::Task<Bill> postBill(ApiClient api, QString path, Json body, QString token)
{
    const Json reply = co_await api.post(path, std::move(body), token);
    co_return Bill::fromJson(reply);
}

QCoro::Task<> deleteAt(ApiClient api, QString path, QString token)
{
    co_await api.deleteRequest(path, token);
}

} // namespace

QuotationRepository::QuotationRepository(ApiClient api, QString basePath)
    : m_api(std::move(api))
    , m_basePath(std::move(basePath))
{
}

QCoro::Task<BillPage> QuotationRepository::list(QString bearerToken) const
{
    return getPage(m_api, m_basePath, bearerToken);
}

QCoro::Task<Bill> QuotationRepository::create(QString bearerToken, CreateQuotationInput input) const
{
    return postBill(m_api, m_basePath, input.toJson(), bearerToken);
}

QCoro::Task<Bill> QuotationRepository::convert(QString bearerToken, QString id, ConvertQuotationInput input) const
{
    return postBill(m_api, m_basePath + ApiPath{id, QStringLiteral("convert")}.toString(), input.toJson(),
                    bearerToken);
}

QCoro::Task<> QuotationRepository::remove(QString bearerToken, QString id) const
{
    return deleteAt(m_api, m_basePath + ApiPath{id}.toString(), bearerToken);
}
