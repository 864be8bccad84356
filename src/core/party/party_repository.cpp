#include "core/party/party_repository.h"

#include "core/api/api_path.h"
#include "core/api/query_string.h"

namespace {

// Coroutines get copies of everything, so the repository may go away while a request runs.

QCoro::Task<PartyPage> getPage(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.get(path, token);
    co_return PartyPage::fromJson(reply);
}

QCoro::Task<Party> postParty(ApiClient api, QString path, Json body, QString token)
{
    const Json reply = co_await api.post(path, std::move(body), token);
    co_return Party::fromJson(reply);
}

QCoro::Task<Party> patchParty(ApiClient api, QString path, Json body, QString token)
{
    const Json reply = co_await api.patch(path, std::move(body), token);
    co_return Party::fromJson(reply);
}

QCoro::Task<> deleteAt(ApiClient api, QString path, QString token)
{
    co_await api.deleteRequest(path, token);
}

} // namespace

PartyRepository::PartyRepository(ApiClient api, QString collection)
    : m_api(std::move(api))
    , m_collection(std::move(collection))
{
}

QCoro::Task<PartyPage> PartyRepository::list(QString bearerToken, std::optional<QString> search) const
{
    QueryString query;
    if (search)
        query.addOptional(QStringLiteral("search"), *search);
    return getPage(m_api, query.appendTo(ApiPath{m_collection}), bearerToken);
}

QCoro::Task<Party> PartyRepository::create(QString bearerToken, PartyInput input) const
{
    return postParty(m_api, ApiPath{m_collection}, input.toJson(), bearerToken);
}

QCoro::Task<Party> PartyRepository::update(QString bearerToken, QString partyId, PartyInput input) const
{
    return patchParty(m_api, ApiPath{m_collection, partyId}, input.toJson(), bearerToken);
}

QCoro::Task<> PartyRepository::remove(QString bearerToken, QString partyId) const
{
    return deleteAt(m_api, ApiPath{m_collection, partyId}, bearerToken);
}
