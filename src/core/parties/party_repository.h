#pragma once

#include "core/api/api_client.h"
#include "core/common/page_request.h"
#include "core/parties/party_models.h"

#include <optional>

// What the customers and the suppliers REST families share: the list with its search and the
// changes, under one collection ("customers" or "suppliers"). Every call takes the bearer token
// first; ids are encoded as path segments.
class PartyRepository {
public:
    PartyRepository(ApiClient api, QString collection);

    // The search text goes out form-encoded exactly as given (callers trim); absent or empty
    // sends no query. No paging keys.
    QCoro::Task<PartyPage> list(QString bearerToken, std::optional<QString> search = std::nullopt,
                                 std::optional<PageRequest> page = std::nullopt) const;
    QCoro::Task<Party> create(QString bearerToken, PartyInput input, QString idempotencyKey) const;
    QCoro::Task<Party> update(QString bearerToken, QString partyId, PartyInput input,
                              std::optional<qint64> version) const;
    QCoro::Task<> remove(QString bearerToken, QString partyId) const;

protected:
    const ApiClient &api() const { return m_api; }

private:
    ApiClient m_api;
    QString m_collection;
};
