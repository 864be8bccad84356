#pragma once

#include "core/api/api_client.h"
#include "core/organization/organization_models.h"

#include <QList>

// The "/organizations" family. Every call takes the bearer token first.
class OrganizationRepository {
public:
    explicit OrganizationRepository(ApiClient api);

    // An empty reply body is an empty list.
    QCoro::Task<QList<OrganizationMembership>> listMine(QString bearerToken) const;
    // None when the back-end answers 403 or 404: the store is not (or no longer) the user's.
    QCoro::Task<std::optional<ActiveOrganization>> getCurrent(QString bearerToken) const;
    QCoro::Task<Organization> create(QString bearerToken, OrganizationInput input, QString idempotencyKey) const;
    QCoro::Task<Organization> update(QString bearerToken, OrganizationInput input, std::optional<qint64> version) const;
    QCoro::Task<Organization> uploadLogo(QString bearerToken, QByteArray bytes, QString fileName) const;

private:
    ApiClient m_api;
};
