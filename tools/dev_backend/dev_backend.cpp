#include "dev_backend.h"

#include "account_routes.h"
#include "app_version_routes.h"
#include "auth_routes.h"
#include "bill_routes.h"
#include "quotation_routes.h"
#include "challan_routes.h"
#include "bill_settlement_routes.h"
#include "barcode_routes.h"
#include "category_routes.h"
#include "customer_routes.h"
#include "party_payment_routes.h"
#include "purchase_return_routes.h"
#include "return_routes.h"
#include "supplier_routes.h"
#include "dev_control_routes.h"
#include "expense_routes.h"
#include "http_util.h"
#include "import_routes.h"
#include "purchase_order_routes.h"
#include "purchase_routes.h"
#include "marketing_banner_routes.h"
#include "organization_routes.h"
#include "product_routes.h"
#include "search_routes.h"
#include "unit_routes.h"

#include <httplib.h>

#include <filesystem>
#include <iostream>

#include <netinet/in.h>
#include <sys/socket.h>

namespace devbackend {

namespace {

// httplib hands out no accepted sockets, and its workers wait out the keep-alive time on an idle
// connection before stop() can join them. Shutting down reading on every socket of this process that
// serves the port ends those waits at once.
void shutDownConnectionsOn(int port)
{
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception &) {
            continue;
        }
        sockaddr_storage local{};
        socklen_t length = sizeof(local);
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) != 0)
            continue;
        int localPort = -1;
        if (local.ss_family == AF_INET)
            localPort = ntohs(reinterpret_cast<const sockaddr_in &>(local).sin_port);
        else if (local.ss_family == AF_INET6)
            localPort = ntohs(reinterpret_cast<const sockaddr_in6 &>(local).sin6_port);
        if (localPort == port)
            shutdown(fd, SHUT_RD);
    }
}

} // namespace

DevBackend::DevBackend(DemoStore store)
    : m_server(std::make_unique<httplib::Server>())
    , m_store(std::move(store))
    , m_logger([](const std::string &line) { std::cout << line << std::endl; })
    , m_now([] { return std::chrono::system_clock::now(); })
{
    registerRoutes();
}

DevBackend::~DevBackend()
{
    stop();
}

void DevBackend::setLogger(Logger logger)
{
    m_logger = std::move(logger);
}

void DevBackend::setRequestLog(Logger log)
{
    std::lock_guard lock(m_mutex);
    m_requestLog = std::move(log);
}

void DevBackend::log(const std::string &line)
{
    if (m_logger)
        m_logger(line);
}

void DevBackend::notice(const std::string &message)
{
    const std::string rule = "+" + std::string(message.size() + 2, '-') + "+";
    log(rule + "\n| " + message + " |\n" + rule);
}

void DevBackend::setNow(Now now)
{
    m_now = std::move(now);
}

std::optional<DemoStore::AccessToken> DevBackend::authenticate(const httplib::Request &req, httplib::Response &res)
{
    const auto it = m_store.accessTokens.find(bearerToken(req));
    if (it == m_store.accessTokens.end() || it->second.expiresAt < now()) {
        sendError(res, 401, "Unauthorized");
        return std::nullopt;
    }
    return it->second;
}

void DevBackend::registerRoutes()
{
    // Without SO_REUSEPORT, so a second back-end cannot quietly share the port.
    m_server->set_socket_options([](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    m_server->set_logger([this](const httplib::Request &req, const httplib::Response &res) {
        log(req.method + " " + req.target + " -> " + std::to_string(res.status));
        std::lock_guard lock(m_mutex);
        if (!m_requestLog)
            return;
        Json headers = Json::object();
        for (const auto &[name, value] : req.headers) {
            if (toLowerAscii(name) != "authorization")
                headers[name] = value;
        }
        const size_t mark = req.target.find('?');
        m_requestLog(Json{{"method", req.method},
                          {"path", req.path},
                          {"query", mark == std::string::npos ? std::string() : req.target.substr(mark + 1)},
                          {"headers", headers},
                          {"body", req.body}}
                         .dump(-1, ' ', false, Json::error_handler_t::replace));
    });

    m_server->Get("/health", [](const httplib::Request &, httplib::Response &res) {
        res.set_content(R"({"status":"ok"})", "application/json");
    });
    registerAuthRoutes(*m_server, *this);
    registerAppVersionRoutes(*m_server, *this);
    registerMarketingBannerRoutes(*m_server, *this);
    registerSearchRoutes(*m_server, *this);
    registerOrganizationRoutes(*m_server, *this);
    registerProductRoutes(*m_server, *this);
    registerUnitRoutes(*m_server, *this);
    registerCategoryRoutes(*m_server, *this);
    registerCustomerRoutes(*m_server, *this);
    registerSupplierRoutes(*m_server, *this);
    registerPartyPaymentRoutes(*m_server, *this);
    registerExpenseRoutes(*m_server, *this);
    registerImportRoutes(*m_server, *this);
    registerAccountRoutes(*m_server, *this);
    registerBillRoutes(*m_server, *this);
    registerPurchaseRoutes(*m_server, *this);
    registerPurchaseOrderRoutes(*m_server, *this);
    registerQuotationRoutes(*m_server, *this);
    registerChallanRoutes(*m_server, *this);
    registerReturnRoutes(*m_server, *this);
    registerPurchaseReturnRoutes(*m_server, *this);
    registerBillSettlementRoutes(*m_server, *this);
    registerDevControlRoutes(*m_server, *this);
    registerBarcodeRoutes(*m_server, *this);
}

int DevBackend::start(const std::string &host, int port)
{
    m_port = port == 0 ? m_server->bind_to_any_port(host) : (m_server->bind_to_port(host, port) ? port : -1);
    if (m_port <= 0)
        return m_port = -1;
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() before the accept loop has started would be lost.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_port;
}

void DevBackend::stop()
{
    if (m_server->is_running()) {
        m_server->stop();
        shutDownConnectionsOn(m_port);
    }
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace devbackend
