#include "catalog_access.h"

#include "dev_backend.h"
#include "http_util.h"

namespace devbackend {

CatalogStore *storeCatalog(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    const auto session = backend.authenticate(req, res);
    if (!session)
        return nullptr;
    if (session->organizationId.empty()
        || !backend.store().membershipOf(session->userId, session->organizationId)) {
        sendError(res, 403, "Select a store first");
        return nullptr;
    }
    return &backend.store().catalogs[session->organizationId];
}

CatalogStore *managedCatalog(DevBackend &backend, const httplib::Request &req, httplib::Response &res,
                             const char *module)
{
    const auto session = backend.authenticate(req, res);
    if (!session)
        return nullptr;
    const DemoStore::Membership *member = backend.store().membershipOf(session->userId, session->organizationId);
    if (session->organizationId.empty() || !member) {
        sendError(res, 403, "Select a store first");
        return nullptr;
    }
    if (member->permissions.value(module, std::string()) != "MANAGE") {
        sendError(res, 403, "You do not have permission to change " + std::string(module));
        return nullptr;
    }
    return &backend.store().catalogs[session->organizationId];
}

} // namespace devbackend
