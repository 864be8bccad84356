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

} // namespace devbackend
