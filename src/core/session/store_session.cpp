#include "core/session/store_session.h"

#include "core/organization/organization_controller.h"

StoreSession::StoreSession(Services services)
    : m_services(std::move(services))
{
}

const PermissionMap &StoreSession::permissions() const
{
    return m_services.organization.permissions();
}

QString StoreSession::storeId() const
{
    const std::optional<Organization> &store = m_services.organization.organization();
    return store ? store->id : QString();
}
