#include "dev_backend/dev_backend.h"

#include "dev_backend/app/app_version_routes.h"
#include "dev_backend/app/marketing_banner_routes.h"
#include "dev_backend/app/search_routes.h"
#include "dev_backend/auth_and_stores/auth_routes.h"
#include "dev_backend/auth_and_stores/organization_routes.h"
#include "dev_backend/auth_and_stores/team_routes.h"
#include "dev_backend/billing/bill_routes.h"
#include "dev_backend/billing/bill_settlement_routes.h"
#include "dev_backend/billing/challan_routes.h"
#include "dev_backend/billing/quotation_routes.h"
#include "dev_backend/billing/return_routes.h"
#include "dev_backend/catalogue/barcode_routes.h"
#include "dev_backend/catalogue/category_routes.h"
#include "dev_backend/catalogue/product_routes.h"
#include "dev_backend/catalogue/tax_routes.h"
#include "dev_backend/catalogue/unit_routes.h"
#include "dev_backend/import/import_routes.h"
#include "dev_backend/parties_and_accounts/account_routes.h"
#include "dev_backend/parties_and_accounts/customer_routes.h"
#include "dev_backend/parties_and_accounts/expense_routes.h"
#include "dev_backend/parties_and_accounts/party_payment_routes.h"
#include "dev_backend/parties_and_accounts/supplier_routes.h"
#include "dev_backend/purchases/purchase_order_routes.h"
#include "dev_backend/purchases/purchase_return_routes.h"
#include "dev_backend/purchases/purchase_routes.h"
#include "dev_backend/reports/gst_routes.h"
#include "dev_backend/reports/financial_report_routes.h"
#include "dev_backend/reports/summary_report_routes.h"
#include "dev_backend/reports/dashboard_routes.h"
#include "dev_backend/reports/gstr3b_routes.h"
#include "dev_backend/reports/gstr1_routes.h"
#include "dev_backend/reports/gstr2_routes.h"
#include "dev_backend/reports/gstr9_routes.h"
#include "dev_backend/reports/hsn_sac_routes.h"
#include "dev_backend/reports/stock_report_routes.h"
#include "dev_backend/reports/register_report_routes.h"
#include "dev_backend/reports/invoice_register_routes.h"
#include "dev_backend/reports/cash_book_report_routes.h"
#include "dev_backend/reports/profit_report_routes.h"
#include "dev_backend/server/dev_control_routes.h"
#include "dev_backend/server/http_util.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"
#include "dev_backend/store_data/export_routes.h"
#include "dev_backend/store_data/backup_routes.h"

#include <httplib.h>

#include <filesystem>
#include <functional>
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

// The body as the request log keeps it: sign-in codes, tokens and verifiers masked wherever they
// sit in a JSON body. The parse bounds the walk's depth.
std::string loggedBody(const std::string &body)
{
    Json parsed = parsedJson(body);
    if (parsed.is_discarded() || !parsed.is_object())
        return body;
    const std::function<void(Json &)> mask = [&mask](Json &value) {
        if (value.is_array()) {
            for (Json &item : value)
                mask(item);
            return;
        }
        if (!value.is_object())
            return;
        for (auto &[key, member] : value.items()) {
            if (key == "code" || key == "refreshToken" || key == "accessToken" || key == "codeVerifier")
                member = "***";
            else
                mask(member);
        }
    };
    mask(parsed);
    return parsed.dump(-1, ' ', false, Json::error_handler_t::replace);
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
    // Slow callers: a read waits 5 s for the next bytes, a connection lives 30 s at most (see
    // ConnectionDeadline), and 64 workers serve, so a handful of dripping connections cannot
    // take every worker.
    m_server->set_read_timeout(5, 0);
    m_server->set_keep_alive_timeout(5);
    m_server->new_task_queue = [] { return new httplib::ThreadPool(64); };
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
                          {"body", loggedBody(req.body)}}
                         .dump(-1, ' ', false, Json::error_handler_t::replace));
    });

    RouteTable routes(*m_server, *this);
    routes.get("/health", RouteAccess::anyone(),
               [](RouteCall &call) { call.replyContent(200, R"({"status":"ok"})", "application/json"); });
    registerAuthRoutes(routes);
    registerAppVersionRoutes(routes);
    registerMarketingBannerRoutes(routes);
    registerSearchRoutes(routes);
    registerOrganizationRoutes(routes);
    registerTeamRoutes(routes);
    registerProductRoutes(routes);
    registerUnitRoutes(routes);
    registerTaxRoutes(routes);
    registerCategoryRoutes(routes);
    registerCustomerRoutes(routes);
    registerSupplierRoutes(routes);
    registerPartyPaymentRoutes(routes);
    registerExpenseRoutes(routes);
    registerImportRoutes(routes);
    registerAccountRoutes(routes);
    registerBillRoutes(routes);
    registerPurchaseRoutes(routes);
    registerPurchaseOrderRoutes(routes);
    registerQuotationRoutes(routes);
    registerChallanRoutes(routes);
    registerReturnRoutes(routes);
    registerPurchaseReturnRoutes(routes);
    registerBillSettlementRoutes(routes);
    registerDevControlRoutes(routes);
    registerBarcodeRoutes(routes);
    registerHsnSacRoutes(routes);
    registerGstRoutes(routes);
    registerStockReportRoutes(routes);
    registerRegisterReportRoutes(routes);
    registerInvoiceRegisterRoutes(routes);
    registerCashBookReportRoutes(routes);
    registerProfitReportRoutes(routes);
    registerSummaryReportRoutes(routes);
    registerDashboardRoutes(routes);
    registerExportRoutes(routes);
    registerBackupRoutes(routes);
    registerFinancialReportRoutes(routes);
    registerGstr3bRoutes(routes);
    registerGstr1Routes(routes);
    registerGstr9Routes(routes);
    registerGstr2Routes(routes);
}

int DevBackend::start(const std::string &host, int port)
{
    m_host = host;
    m_port = port == 0 ? m_server->bind_to_any_port(host) : (m_server->bind_to_port(host, port) ? port : -1);
    if (m_port <= 0)
        return m_port = -1;
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    m_deadline.start(m_port);
    // stop() before the accept loop has started would be lost.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_port;
}

void DevBackend::stop()
{
    m_deadline.stop();
    if (m_server->is_running()) {
        m_server->stop();
        shutDownConnectionsOn(m_port);
    }
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace devbackend
