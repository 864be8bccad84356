#include "dev_backend/server/route_table.h"

#include "dev_backend/dev_backend.h"
#include "dev_backend/server/http_util.h"
#include "dev_backend/server/route_call.h"

#include <httplib.h>

#include <mutex>
#include <thread>

namespace devbackend {

namespace {

bool mayView(const std::string &level)
{
    return level == "VIEW" || level == "MANAGE";
}

// Checks the caller against access and runs handler under the lock.
void serve(DevBackend &backend, const RouteAccess &access, const RouteTable::Handler &handler,
           const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    if (access.reach == RouteAccess::Reach::Anyone) {
        RouteCall call(backend, req, res, nullptr, nullptr);
        handler(call);
        return;
    }
    const std::optional<DemoStore::AccessToken> session = backend.authenticate(req, res);
    if (!session)
        return;
    const DemoStore::Membership *member = nullptr;
    if (access.reach == RouteAccess::Reach::Member) {
        if (session->organizationId.empty()) {
            sendError(res, access.noStore.status, access.noStore.message);
            return;
        }
        member = backend.store().membershipOf(session->userId, session->organizationId);
        if (!member) {
            sendError(res, access.notMember.status, access.notMember.message);
            return;
        }
        const std::string level = member->permissions.value(access.module, "NONE");
        if (access.withoutView && !mayView(level)) {
            sendError(res, 403, *access.withoutView);
            return;
        }
        if (access.withoutManage && level != "MANAGE") {
            sendError(res, 403, *access.withoutManage);
            return;
        }
    }
    RouteCall call(backend, req, res, &*session, member);
    handler(call);
}

} // namespace

RouteTable::RouteTable(httplib::Server &server, DevBackend &backend)
    : m_server(server)
    , m_backend(backend)
{
}

void RouteTable::get(const std::string &pattern, const RouteAccess &access, Handler handler)
{
    add(Method::Get, pattern, access, std::move(handler));
}

void RouteTable::post(const std::string &pattern, const RouteAccess &access, Handler handler)
{
    add(Method::Post, pattern, access, std::move(handler));
}

void RouteTable::patch(const std::string &pattern, const RouteAccess &access, Handler handler)
{
    add(Method::Patch, pattern, access, std::move(handler));
}

void RouteTable::remove(const std::string &pattern, const RouteAccess &access, Handler handler)
{
    add(Method::Delete, pattern, access, std::move(handler));
}

void RouteTable::add(Method method, const std::string &pattern, const RouteAccess &access, Handler handler)
{
    httplib::Server::Handler served = [&backend = m_backend, access, handler = std::move(handler)](
                                          const httplib::Request &req, httplib::Response &res) {
        serve(backend, access, handler, req, res);
    };
    switch (method) {
    case Method::Get:
        m_server.Get(pattern, std::move(served));
        break;
    case Method::Post:
        m_server.Post(pattern, std::move(served));
        break;
    case Method::Patch:
        m_server.Patch(pattern, std::move(served));
        break;
    case Method::Delete:
        m_server.Delete(pattern, std::move(served));
        break;
    }
}

void RouteTable::beforeRouting(Gate gate)
{
    m_server.set_pre_routing_handler([&backend = m_backend, gate](const httplib::Request &req, httplib::Response &res) {
        Detour detour;
        {
            std::lock_guard lock(backend.mutex());
            detour = gate(backend.store(), req.method, req.path);
        }
        if (detour.delay.count() > 0)
            std::this_thread::sleep_for(detour.delay);
        if (!detour.refusal)
            return httplib::Server::HandlerResponse::Unhandled;
        sendError(res, detour.refusal->status, detour.refusal->message);
        return httplib::Server::HandlerResponse::Handled;
    });
}

} // namespace devbackend
