#include "core/parties/party_repository.h"

#include "core/api/api_path.h"
#include "core/api/query_string.h"
#include "core/api/record_requests.h"

PartyRepository::PartyRepository(ApiClient api, QString collection)
    : m_api(std::move(api))
    , m_collection(std::move(collection))
{
}

QCoro::Task<PartyPage> PartyRepository::list(QString bearerToken, std::optional<QString> search,
                                             std::optional<PageRequest> page) const
{
    QueryString query;
    if (search)
        query.addOptional(QStringLiteral("search"), *search);
    query.addPage(page);
    return getRecord<PartyPage>(m_api, query.appendTo(ApiPath{m_collection}), bearerToken);
}

QCoro::Task<Party> PartyRepository::create(QString bearerToken, PartyInput input, QString idempotencyKey) const
{
    return createRecord<Party>(m_api, ApiPath{m_collection}, input.toJson(), bearerToken, idempotencyKey);
}

QCoro::Task<Party> PartyRepository::update(QString bearerToken, QString partyId, PartyInput input,
                                           std::optional<qint64> version) const
{
    return patchRecord<Party>(m_api, ApiPath{m_collection, partyId}, input.toJson(), bearerToken, version);
}

QCoro::Task<> PartyRepository::remove(QString bearerToken, QString partyId) const
{
    return deleteAt(m_api, ApiPath{m_collection, partyId}, bearerToken);
}
