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
#include "dev_backend/server/dev_controls.h"
#include "dev_backend/server/http_server.h"
#include "dev_backend/server/http_util.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"
#include "dev_backend/server/text_checks.h"
#include "dev_backend/store_data/export_routes.h"
#include "dev_backend/store_data/backup_routes.h"

#include <httplib.h>

#include <functional>
#include <iostream>

#include <malloc.h>

namespace devbackend {

namespace {

const char *const secretWords[] = {"token", "verifier", "password", "secret", "apikey", "cookie", "authorization"};

// Whether a body member, query parameter or header of this name may hold a secret: a sign-in
// code, a token, a verifier, a password, a key or a cookie. The one list the request log masks by.
bool namesSecret(const std::string &name)
{
    std::string word;
    for (const char c : toLowerAscii(name)) {
        if (c != '-' && c != '_')
            word += c;
    }
    if (word == "code" || word.starts_with("otp"))
        return true;
    return std::any_of(std::begin(secretWords), std::end(secretWords),
                       [&word](const char *secret) { return word.find(secret) != std::string::npos; });
}

// The raw query with the value of every parameter that namesSecret masked; the rest as sent.
std::string maskedQuery(std::string_view query)
{
    std::string out;
    while (!query.empty()) {
        const std::size_t end = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, end);
        const std::string_view name = pair.substr(0, pair.find('='));
        out.append(out.empty() ? "" : "&");
        if (name.size() < pair.size() && namesSecret(httplib::detail::decode_url(std::string(name), true)))
            out.append(name).append("=***");
        else
            out.append(pair);
        query.remove_prefix(std::min(end + 1, query.size()));
    }
    return out;
}

// The body as the request log keeps it: JSON with every member that may hold a secret masked,
// wherever it sits. Anything else (a file, a form, text, JSON nested too deep to walk) could
// carry a secret where no name marks it, so only its size is written. The parse bounds the
// walk's depth.
std::string loggedBody(const httplib::Request &req)
{
    // httplib takes a form's parts out of the body as it reads them.
    if (req.is_multipart_form_data()) {
        std::size_t size = 0;
        for (const auto &[name, part] : req.files)
            size += part.content.size();
        return "[" + std::to_string(size) + " bytes not written: a form's parts]";
    }
    const std::string &body = req.body;
    if (body.empty())
        return body;
    Json parsed = parsedJson(body);
    if (parsed.is_discarded() || !parsed.is_structured())
        return "[" + std::to_string(body.size()) + " bytes not written: not a JSON object or array]";
    const std::function<void(Json &)> mask = [&mask](Json &value) {
        if (value.is_array()) {
            for (Json &item : value)
                mask(item);
            return;
        }
        if (!value.is_object())
            return;
        for (auto &[key, member] : value.items()) {
            if (namesSecret(key))
                member = "***";
            else
                mask(member);
        }
    };
    mask(parsed);
    return parsed.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

DevBackend::DevBackend(DemoStore store, DevControlRoute controlRoute)
    : m_server(std::make_unique<HttpServer>())
    , m_devControls(controlRoute == DevControlRoute::Open ? std::make_unique<DevControls>() : nullptr)
    , m_store(std::move(store))
    , m_logger([](const std::string &line) { std::cout << line << std::endl; })
    , m_now([] { return std::chrono::system_clock::now(); })
{
    for (const DemoStore::Membership &m : m_store.memberships) {
        if (m.role == "OWNER")
            m_store.recordTally.own(m.organizationId, m.userId);
    }
    for (const std::string &id : m_store.organizations.ids())
        m_store.countRecords(id);
    registerRoutes();
}

DevBackend::~DevBackend()
{
    stop();
}

void DevBackend::setLogger(Logger logger)
{
    std::lock_guard lock(m_logMutex);
    m_logger = std::move(logger);
}

void DevBackend::setRequestLog(Logger log)
{
    std::lock_guard lock(m_requestLogMutex);
    m_requestLog = std::move(log);
}

void DevBackend::log(const std::string &line)
{
    // Stores' requests run side by side: one line at a time.
    std::lock_guard lock(m_logMutex);
    if (m_logger)
        m_logger(printableText(line));
}

void DevBackend::notice(const std::string &message)
{
    const std::string shown = printableText(message);
    const std::string rule = "+" + std::string(shown.size() + 2, '-') + "+";
    std::lock_guard lock(m_logMutex);
    if (m_logger)
        m_logger(rule + "\n| " + shown + " |\n" + rule);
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

std::optional<DemoStore::AccessToken> DevBackend::accessTokenOf(const std::string &token)
{
    std::unique_lock lock = lockAccounts();
    const auto it = m_store.accessTokens.find(token);
    if (it == m_store.accessTokens.end() || it->second.expiresAt < now())
        return std::nullopt;
    return it->second;
}

void DevBackend::registerRoutes()
{
    // Slow and idle callers are kept off the workers by the server itself (see HttpServer).
    // Once it has been quiet for a while, replies kept past their day go, and the heap gives the
    // pages freed by a busy spell back to the system.
    m_server->whenIdle(std::chrono::seconds(2), [this] {
        m_store.idempotentReplies.forgetExpired(now());
        malloc_trim(0);
    });
    // Each account's requests take their turns apart from every other account's, so that one
    // account's long work or many requests, over however many stores, keep no other account
    // waiting for a worker. A store's logo, fetched without a token, takes its owner's turns; the
    // other requests without one (/health, signing in) wait behind no account.
    m_server->laneBy([this](std::string_view path, std::string_view authorization) {
        constexpr std::string_view stores = "/organizations/";
        constexpr std::string_view logo = "/logo";
        if (path.starts_with(stores) && path.ends_with(logo) && path.size() > stores.size() + logo.size()) {
            const std::string storeId(path.substr(stores.size(), path.size() - stores.size() - logo.size()));
            const std::unique_lock accounts = lockAccounts();
            for (const DemoStore::Membership &m : m_store.memberships) {
                if (m.organizationId == storeId && m.role == "OWNER")
                    return "account " + m.userId;
            }
            return "store " + storeId;
        }
        constexpr std::string_view bearer = "Bearer ";
        const std::optional<DemoStore::AccessToken> token = authorization.starts_with(bearer)
            ? accessTokenOf(std::string(authorization.substr(bearer.size())))
            : std::nullopt;
        return token ? "account " + token->userId : std::string();
    });
    m_server->set_logger([this](const httplib::Request &req, const httplib::Response &res) {
        const std::size_t mark = req.target.find('?');
        const bool hasQuery = mark != std::string::npos;
        const std::string query = hasQuery ? maskedQuery(std::string_view(req.target).substr(mark + 1)) : std::string();
        log(req.method + " " + req.target.substr(0, mark) + (hasQuery ? "?" + query : "") + " -> " + std::to_string(res.status));
        std::lock_guard lock(m_requestLogMutex);
        if (!m_requestLog)
            return;
        Json headers = Json::object();
        for (const auto &[name, value] : req.headers)
            headers[name] = namesSecret(name) ? "***" : value;
        m_requestLog(Json{{"method", req.method},
                          {"path", req.path},
                          {"query", query},
                          {"headers", headers},
                          {"body", loggedBody(req)}}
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
    if (m_devControls) {
        registerDevControlRoutes(routes, *m_devControls);
        m_server->delayBefore([controls = m_devControls.get()](std::string_view method, std::string_view path) {
            return controls->latencyOf(method, path);
        });
    }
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
    m_routes = routes.entries();
}

int DevBackend::start(const std::string &host, int port)
{
    m_host = host;
    m_port = m_server->open(host, port);
    if (m_port > 0)
        m_server->start();
    return m_port;
}

void DevBackend::stop()
{
    m_server->close();
}

} // namespace devbackend
