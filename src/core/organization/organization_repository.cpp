#include "core/organization/organization_repository.h"

#include "core/api/api_exception.h"
#include "core/api/record_requests.h"

namespace {

QCoro::Task<QList<OrganizationMembership>> getMemberships(ApiClient api, QString token)
{
    const QString path = QStringLiteral("/organizations/mine");
    const Json list = co_await api.getList(path, token);
    QList<OrganizationMembership> memberships;
    for (const Json &item : list)
        memberships.append(OrganizationMembership::fromJson(item));
    co_return memberships;
}

QCoro::Task<std::optional<ActiveOrganization>> getActive(ApiClient api, QString token)
{
    const QString path = QStringLiteral("/organizations/me");
    Json reply;
    try {
        reply = co_await api.get(path, token);
    } catch (const ApiException &e) {
        if (e.statusCode() == 403 || e.statusCode() == 404)
            co_return std::nullopt;
        throw;
    }
    co_return ActiveOrganization::fromJson(reply);
}

} // namespace

OrganizationRepository::OrganizationRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QCoro::Task<QList<OrganizationMembership>> OrganizationRepository::listMine(QString bearerToken) const
{
    return getMemberships(m_api, bearerToken);
}

QCoro::Task<std::optional<ActiveOrganization>> OrganizationRepository::getCurrent(QString bearerToken) const
{
    return getActive(m_api, bearerToken);
}

QCoro::Task<Organization> OrganizationRepository::create(QString bearerToken, OrganizationInput input,
                                                         QString idempotencyKey) const
{
    return createRecord<Organization>(m_api, QStringLiteral("/organizations"), input.toJson(), bearerToken,
                                      idempotencyKey);
}

QCoro::Task<Organization> OrganizationRepository::update(QString bearerToken, OrganizationInput input,
                                                         std::optional<qint64> version) const
{
    return patchRecord<Organization>(m_api, QStringLiteral("/organizations/me"), input.toJson(), bearerToken, version);
}

QCoro::Task<Organization> OrganizationRepository::uploadLogo(QString bearerToken, QByteArray bytes, QString fileName) const
{
    return postFileRecord<Organization>(m_api, QStringLiteral("/organizations/logo"), std::move(bearerToken),
                                        std::move(bytes), std::move(fileName));
}
