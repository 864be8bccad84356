#include "organization_routes.h"

#include "dev_backend.h"
#include "http_util.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <regex>

namespace devbackend {

namespace {

constexpr std::size_t maxLogoBytes = 2 * 1024 * 1024;
constexpr std::size_t maxPrefixLength = 15;

const char *const contactKeys[] = {"address", "phone", "email", "gstin"};

// The first fault of a store body, or empty. Creation and update both carry the name; other keys
// that are absent pass, and every present key must have its type.
std::string validationError(const Json &body)
{
    const auto name = body.find("name");
    if (name == body.end() || !name->is_string())
        return "Shop name is required";
    if (std::all_of(name->get_ref<const std::string &>().begin(), name->get_ref<const std::string &>().end(),
                    [](unsigned char c) { return std::isspace(c); }))
        return "Shop name is required";
    for (const char *key : contactKeys) {
        const auto it = body.find(key);
        if (it != body.end() && !it->is_null() && !it->is_string())
            return std::string(key) + " must be text";
    }
    if (const auto it = body.find("gstin"); it != body.end() && it->is_string()) {
        static const std::regex gstin("[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z][1-9A-Z]Z[0-9A-Z]");
        if (!it->get_ref<const std::string &>().empty() && !std::regex_match(it->get_ref<const std::string &>(), gstin))
            return "GSTIN must be 15 characters, like 27ABCDE1234F1Z5";
    }
    if (const auto it = body.find("glsEnabled"); it != body.end() && !it->is_boolean())
        return "glsEnabled must be true or false";
    if (const auto it = body.find("invoiceTheme"); it != body.end() && !it->is_string())
        return "invoiceTheme must be text";
    if (const auto it = body.find("invoicePrefix"); it != body.end()) {
        if (!it->is_string())
            return "Invoice prefix must be text";
        const std::string &prefix = it->get_ref<const std::string &>();
        if (prefix.size() > maxPrefixLength)
            return "Invoice prefix can be at most 15 characters";
        static const std::regex allowed("[A-Za-z0-9_/-]*");
        if (!std::regex_match(prefix, allowed))
            return "Invoice prefix may use only letters, digits, \"-\", \"_\" and \"/\"";
    }
    if (const auto it = body.find("nextInvoiceSequence"); it != body.end()) {
        const bool whole = it->is_number_integer() || it->is_number_unsigned();
        if (!whole || (it->is_number_integer() && it->get<std::int64_t>() < 1))
            return "Next invoice number must be a whole number of 1 or more";
    }
    return {};
}

std::string trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Copies the present keys of body onto record; the contact texts are cleared when absent,
// because callers send the whole profile.
void applyProfile(Json &record, const Json &body, bool clearMissingContacts)
{
    record["name"] = trimmed(body["name"].get<std::string>());
    for (const char *key : contactKeys) {
        const auto it = body.find(key);
        if (it != body.end() && it->is_string() && !it->get_ref<const std::string &>().empty())
            record[key] = *it;
        else if (clearMissingContacts || it != body.end())
            record[key] = nullptr;
    }
    for (const char *key : {"glsEnabled", "invoiceTheme", "invoicePrefix", "nextInvoiceSequence"}) {
        if (const auto it = body.find(key); it != body.end())
            record[key] = *it;
    }
}

Json membershipJson(const DemoStore &store, const DemoStore::Membership &membership)
{
    return Json{{"organization", store.organizations.at(membership.organizationId).record},
                {"role", membership.role},
                {"status", "ACTIVE"},
                {"permissions", membership.permissions}};
}

// The member of the token's store; answers 404 (no store selected) or 403 (no longer a member)
// otherwise. Hold the mutex.
const DemoStore::Membership *storeMember(DevBackend &backend, const DemoStore::AccessToken &session,
                                         httplib::Response &res)
{
    if (session.organizationId.empty()) {
        sendError(res, 404, "No store selected");
        return nullptr;
    }
    const DemoStore::Membership *member = backend.store().membershipOf(session.userId, session.organizationId);
    if (!member)
        sendError(res, 403, "You are no longer a member of this store");
    return member;
}

bool mayManageSettings(const DemoStore::Membership &member)
{
    const auto it = member.permissions.find("settings");
    return it != member.permissions.end() && *it == "MANAGE";
}

std::string imageType(const std::string &bytes)
{
    if (bytes.size() >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0)
        return "image/png";
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xff\xd8\xff") == 0)
        return "image/jpeg";
    return {};
}

} // namespace

void registerOrganizationRoutes(httplib::Server &server, DevBackend &backend)
{
    server.Get("/organizations/mine", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const auto session = backend.authenticate(req, res);
        if (!session)
            return;
        DemoStore &store = backend.store();
        if (store.failStoreListRemaining > 0) {
            --store.failStoreListRemaining;
            sendError(res, 503, "The store list is unavailable right now. Please try again.");
            return;
        }
        Json list = Json::array();
        for (const auto &membership : store.memberships) {
            if (membership.userId == session->userId)
                list.push_back(membershipJson(store, membership));
        }
        sendJson(res, 200, list);
    });

    server.Get("/organizations/me", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const auto session = backend.authenticate(req, res);
        if (!session)
            return;
        const DemoStore::Membership *member = storeMember(backend, *session, res);
        if (!member)
            return;
        const DemoStore &store = backend.store();
        if (member->organizationId == store.failStoreReadId) {
            sendError(res, 500, "This store could not be loaded. Please try again.");
            return;
        }
        sendJson(res, 200,
                 Json{{"organization", store.organizations.at(member->organizationId).record},
                      {"role", member->role},
                      {"permissions", member->permissions}});
    });

    server.Post("/organizations", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const auto session = backend.authenticate(req, res);
        if (!session)
            return;
        const auto body = objectBody(req, res);
        if (!body)
            return;
        if (const std::string error = validationError(*body); !error.empty()) {
            sendError(res, 422, error);
            return;
        }
        DemoStore &store = backend.store();
        const std::string id = store.newId("org_");
        Json record = DemoStore::organizationRecord(id, "");
        applyProfile(record, *body, true);
        store.organizations[id] = {id, record};
        store.memberships.push_back({session->userId, id, "OWNER", DemoStore::permissionsAll("MANAGE")});
        sendJson(res, 201, record);
    });

    server.Patch("/organizations/me", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const auto session = backend.authenticate(req, res);
        if (!session)
            return;
        const DemoStore::Membership *member = storeMember(backend, *session, res);
        if (!member)
            return;
        if (!mayManageSettings(*member)) {
            sendError(res, 403, "You do not have access to change the shop's settings");
            return;
        }
        const auto body = objectBody(req, res);
        if (!body)
            return;
        if (const std::string error = validationError(*body); !error.empty()) {
            sendError(res, 422, error);
            return;
        }
        Json &record = backend.store().organizations.at(member->organizationId).record;
        applyProfile(record, *body, true);
        sendJson(res, 200, record);
    });

    server.Post("/organizations/logo", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const auto session = backend.authenticate(req, res);
        if (!session)
            return;
        const DemoStore::Membership *member = storeMember(backend, *session, res);
        if (!member)
            return;
        if (!mayManageSettings(*member)) {
            sendError(res, 403, "You do not have access to change the shop's settings");
            return;
        }
        if (!req.has_file("file")) {
            sendError(res, 422, "Choose an image file to upload");
            return;
        }
        const httplib::MultipartFormData file = req.get_file_value("file");
        const std::string type = imageType(file.content);
        if (type.empty()) {
            sendError(res, 422, "The logo must be a PNG or JPEG image");
            return;
        }
        if (file.content.size() > maxLogoBytes) {
            sendError(res, 422, "The logo must be 2 MB or smaller");
            return;
        }
        DemoStore &store = backend.store();
        const std::string id = member->organizationId;
        store.logos[id] = {type, file.content};
        const std::string host = req.get_header_value("Host");
        Json &record = store.organizations.at(id).record;
        // A new address per upload, so an image cached under the old one is not shown.
        record["logoUrl"] = "http://" + host + "/organizations/" + id + "/logo?v=" + std::to_string(store.nextId++);
        sendJson(res, 200, record);
    });

    server.Get(R"(/organizations/([A-Za-z0-9_]+)/logo)", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const auto &logos = backend.store().logos;
        const auto it = logos.find(req.matches[1]);
        if (it == logos.end()) {
            sendError(res, 404, "No logo");
            return;
        }
        res.set_content(it->second.bytes, it->second.contentType);
    });
}

} // namespace devbackend
