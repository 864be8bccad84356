#include "store_access.h"

#include "dev_backend.h"
#include "http_util.h"

namespace devbackend {

std::optional<std::string> memberStore(DevBackend &backend, const httplib::Request &req, httplib::Response &res,
                                       const std::string &module, bool change, const std::string &refusal)
{
    const auto session = backend.authenticate(req, res);
    if (!session)
        return std::nullopt;
    const DemoStore::Membership *member =
        session->organizationId.empty() ? nullptr
                                        : backend.store().membershipOf(session->userId, session->organizationId);
    if (!member) {
        sendError(res, 403, "Select a store first");
        return std::nullopt;
    }
    if (change && member->permissions.value(module, "NONE") != "MANAGE") {
        sendError(res, 403, refusal);
        return std::nullopt;
    }
    return session->organizationId;
}

} // namespace devbackend
