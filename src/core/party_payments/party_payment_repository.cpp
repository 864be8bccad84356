#include "core/party_payments/party_payment_repository.h"

namespace {

// Coroutines get copies of everything, so the repository may go away while a request runs.

QCoro::Task<PartyPaymentPage> getPage(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.get(path, token);
    co_return PartyPaymentPage::fromJson(reply);
}

QCoro::Task<PartyPayment> postPayment(ApiClient api, QString path, Json body, QString token)
{
    const Json reply = co_await api.post(path, std::move(body), token);
    co_return PartyPayment::fromJson(reply);
}

} // namespace

PartyPaymentRepository::PartyPaymentRepository(ApiClient api, QString basePath)
    : m_api(std::move(api))
    , m_basePath(std::move(basePath))
{
}

QCoro::Task<PartyPaymentPage> PartyPaymentRepository::list(QString bearerToken) const
{
    return getPage(m_api, m_basePath, bearerToken);
}

QCoro::Task<PartyPayment> PartyPaymentRepository::create(QString bearerToken, CreatePartyPaymentInput input) const
{
    return postPayment(m_api, m_basePath, input.toJson(), bearerToken);
}
