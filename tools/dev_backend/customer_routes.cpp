#include "customer_routes.h"

#include "dev_backend.h"
#include "http_util.h"

#include <httplib.h>

#include <algorithm>
#include <regex>

namespace devbackend {

namespace {

constexpr std::size_t pageSize = 50;

Json optionalText(const std::optional<std::string> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

Json customerJson(const CustomerBook::Customer &c)
{
    return Json{
        {"id", c.id},
        {"name", c.name},
        {"phone", optionalText(c.phone)},
        {"email", optionalText(c.email)},
        {"gstin", optionalText(c.gstin)},
        {"address", optionalText(c.address)},
    };
}

Json creditNoteJson(const CustomerBook::CreditNote &n)
{
    return Json{
        {"id", n.id},
        {"creditNoteNumber", n.creditNoteNumber},
        {"customerId", n.customerId},
        {"amount", n.amount},
        {"remainingAmount", n.remainingAmount},
        {"createdAt", n.createdAt},
    };
}

// The customers of the store the request's token speaks for, or null after answering 401 (no
// valid token) or 403 (no store, not a member, or a change without manage rights on customers).
CustomerBook *storeCustomers(DevBackend &backend, const httplib::Request &req, httplib::Response &res, bool change)
{
    const auto session = backend.authenticate(req, res);
    if (!session)
        return nullptr;
    const DemoStore::Membership *member =
        session->organizationId.empty() ? nullptr
                                        : backend.store().membershipOf(session->userId, session->organizationId);
    if (!member) {
        sendError(res, 403, "Select a store first");
        return nullptr;
    }
    if (change && member->permissions.value("customers", "NONE") != "MANAGE") {
        sendError(res, 403, "You do not have permission to change customers.");
        return nullptr;
    }
    return &backend.store().customerBooks[session->organizationId];
}

// Reads an optional text member into out: absent, null or blank gives none.
std::string readText(const Json &body, const char *key, std::optional<std::string> &out)
{
    out.reset();
    const auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return {};
    if (!it->is_string())
        return std::string(key) + " must be text";
    const std::string text = trimSpaces(it->get<std::string>());
    if (!text.empty())
        out = text;
    return {};
}

// Reads the editable record of a create or update body; the error message, or empty.
std::string readCustomer(const Json &body, CustomerBook::Customer &customer)
{
    std::optional<std::string> name;
    if (std::string e = readText(body, "name", name); !e.empty())
        return e;
    if (!name)
        return "Customer name is required";
    customer.name = *name;
    for (const auto &[key, target] : {std::pair{"phone", &customer.phone}, std::pair{"email", &customer.email},
                                      std::pair{"gstin", &customer.gstin}, std::pair{"address", &customer.address}}) {
        if (std::string e = readText(body, key, *target); !e.empty())
            return e;
    }
    static const std::regex gstin("[A-Za-z0-9]{15}");
    if (customer.gstin && !std::regex_match(*customer.gstin, gstin))
        return "GSTIN must be 15 letters and digits";
    if (customer.gstin)
        std::transform(customer.gstin->begin(), customer.gstin->end(), customer.gstin->begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
    return {};
}

} // namespace

void registerCustomerRoutes(httplib::Server &server, DevBackend &backend)
{
    server.Get("/customers", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        CustomerBook *book = storeCustomers(backend, req, res, false);
        if (!book)
            return;
        const std::string search = toLowerAscii(trimSpaces(formValue(req, "search").value_or(std::string())));
        const auto contains = [&search](const std::optional<std::string> &text) {
            return text && toLowerAscii(*text).find(search) != std::string::npos;
        };
        std::vector<const CustomerBook::Customer *> matches;
        for (const auto &c : book->customers) {
            if (search.empty() || contains(c.name) || contains(c.phone) || contains(c.email))
                matches.push_back(&c);
        }
        std::stable_sort(matches.begin(), matches.end(), [](const auto *a, const auto *b) {
            return toLowerAscii(a->name) < toLowerAscii(b->name);
        });
        Json items = Json::array();
        for (std::size_t i = 0; i < matches.size() && i < pageSize; ++i)
            items.push_back(customerJson(*matches[i]));
        sendJson(res, 200, Json{{"items", items}, {"total", matches.size()}});
    });

    server.Get(R"(/customers/([^/]+))", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        CustomerBook *book = storeCustomers(backend, req, res, false);
        if (!book)
            return;
        const CustomerBook::Customer *customer = book->customer(req.matches[1]);
        if (!customer) {
            sendError(res, 404, "Customer not found.");
            return;
        }
        sendJson(res, 200, customerJson(*customer));
    });

    server.Post("/customers", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        CustomerBook *book = storeCustomers(backend, req, res, true);
        if (!book)
            return;
        const auto body = objectBody(req, res);
        if (!body)
            return;
        CustomerBook::Customer customer;
        if (const std::string error = readCustomer(*body, customer); !error.empty()) {
            sendError(res, 422, error);
            return;
        }
        customer.id = backend.store().newId("cus_");
        book->customers.push_back(customer);
        sendJson(res, 201, customerJson(customer));
    });

    // The body is the whole editable record: an optional field left out is cleared.
    server.Patch(R"(/customers/([^/]+))", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        CustomerBook *book = storeCustomers(backend, req, res, true);
        if (!book)
            return;
        CustomerBook::Customer *customer = book->customer(req.matches[1]);
        if (!customer) {
            sendError(res, 404, "Customer not found.");
            return;
        }
        const auto body = objectBody(req, res);
        if (!body)
            return;
        CustomerBook::Customer updated;
        if (const std::string error = readCustomer(*body, updated); !error.empty()) {
            sendError(res, 422, error);
            return;
        }
        updated.id = customer->id;
        *customer = updated;
        sendJson(res, 200, customerJson(*customer));
    });

    server.Delete(R"(/customers/([^/]+))", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        CustomerBook *book = storeCustomers(backend, req, res, true);
        if (!book)
            return;
        const std::string id = req.matches[1];
        if (!book->customer(id)) {
            sendError(res, 404, "Customer not found.");
            return;
        }
        std::erase_if(book->customers, [&](const auto &c) { return c.id == id; });
        std::erase_if(book->creditNotes, [&](const auto &n) { return n.customerId == id; });
        res.status = 204;
    });

    server.Get(R"(/customers/([^/]+)/credit-notes)", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        CustomerBook *book = storeCustomers(backend, req, res, false);
        if (!book)
            return;
        const std::string id = req.matches[1];
        if (!book->customer(id)) {
            sendError(res, 404, "Customer not found.");
            return;
        }
        Json list = Json::array();
        for (const auto &note : book->creditNotes) {
            if (note.customerId == id)
                list.push_back(creditNoteJson(note));
        }
        sendJson(res, 200, list);
    });
}

} // namespace devbackend
