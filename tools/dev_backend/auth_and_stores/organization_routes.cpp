#include "dev_backend/auth_and_stores/organization_routes.h"

#include "dev_backend/server/field_limits.h"
#include "dev_backend/server/gstin_check.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"
#include "dev_backend/server/text_checks.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace devbackend {

namespace {

constexpr std::size_t maxLogoBytes = 2 * 1024 * 1024;
// Six digits at least follow the prefix, and a GST invoice number has at most 16 characters.
constexpr std::size_t maxPrefixLength = maxInvoiceNumberLength - 6;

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
    if (const auto it = body.find("gstin"); it != body.end() && it->is_string() && !it->get_ref<const std::string &>().empty()) {
        if (const auto problem = GstinCheck::problem(GstinCheck::normalised(it->get_ref<const std::string &>())))
            return *problem;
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
            return "Invoice prefix can be at most " + std::to_string(maxPrefixLength) + " characters";
        if (!std::all_of(prefix.begin(), prefix.end(),
                         [](char c) { return isAsciiLetterOrDigit(c) || c == '/' || c == '-'; }))
            return "Invoice prefix may use only letters, digits, \"-\" and \"/\"";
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
            record[key] = key == std::string("gstin") ? Json(GstinCheck::normalised(it->get<std::string>())) : *it;
        else if (clearMissingContacts || it != body.end())
            record[key] = nullptr;
    }
    for (const char *key : {"glsEnabled", "invoiceTheme", "invoicePrefix", "nextInvoiceSequence"}) {
        if (const auto it = body.find(key); it != body.end())
            record[key] = *it;
    }
}

// The store's record; a seeded logo gets its address on this server the first time it is sent.
// Hold the store's lock.
const Json &storeRecord(RouteCall &call, const std::string &organizationId)
{
    DemoStore &store = call.store();
    Json &record = store.organizations.at(organizationId).record;
    if (record["logoUrl"].is_null() && store.logos.find(organizationId))
        record["logoUrl"] = call.origin() + "/organizations/" + organizationId + "/logo?v=" + std::to_string(store.nextId.take());
    return record;
}

Json membershipJson(RouteCall &call, const DemoStore::Membership &membership)
{
    return Json{{"organization", storeRecord(call, membership.organizationId)},
                {"role", membership.role},
                {"status", "ACTIVE"},
                {"permissions", membership.permissions}};
}

std::string imageType(const std::string &bytes)
{
    if (bytes.size() >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0)
        return "image/png";
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xff\xd8\xff") == 0)
        return "image/jpeg";
    if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WEBP") == 0)
        return "image/webp";
    return {};
}

// The next invoice number, from the body's prefix and sequence or the record's, must fit in 16
// characters. Call after validationError.
std::string numberLengthError(const Json &record, const Json &body)
{
    const auto prefix = body.find("invoicePrefix");
    const std::string shownPrefix =
        prefix != body.end() ? prefix->get<std::string>() : record.value("invoicePrefix", std::string());
    const auto next = body.find("nextInvoiceSequence");
    const Json &sequence = next != body.end() ? *next : record["nextInvoiceSequence"];
    // Read exactly: a sequence beyond 64 bits was refused as not whole; the unsigned range is
    // spelled out as it is.
    const std::string digits = sequence.is_number_unsigned() ? std::to_string(sequence.get<std::uint64_t>())
                                                              : std::to_string(sequence.get<std::int64_t>());
    const std::size_t length = shownPrefix.size() + std::max<std::size_t>(6, digits.size());
    if (length <= maxInvoiceNumberLength)
        return {};
    const std::string padded = std::string(digits.size() < 6 ? 6 - digits.size() : 0, '0') + digits;
    return "An invoice number can be at most " + std::to_string(maxInvoiceNumberLength) + " characters; the next one, "
           + shownPrefix + padded + ", would have " + std::to_string(length) + ".";
}

// A number at or below the last invoice issued under the prefix would be issued twice.
std::string rewindError(RouteCall &call, const Json &body)
{
    const auto next = body.find("nextInvoiceSequence");
    if (next == body.end())
        return {};
    const Json &record = call.organization();
    const auto prefix = body.find("invoicePrefix");
    const std::string issuedUnder =
        prefix != body.end() ? prefix->get<std::string>() : record["invoicePrefix"].get<std::string>();
    const long last = call.bills().highestIssued(issuedUnder);
    // Beyond the signed range is above any number issued.
    if ((next->is_number_unsigned() && next->get<std::uint64_t>() > std::uint64_t(INT64_MAX))
        || next->get<std::int64_t>() > last)
        return {};
    return "Next number must be above " + std::to_string(last) + ", the last invoice issued.";
}

// The caller's own store: answers 404 without one (and 403 once they left it, as every store route).
const RouteAccess::Refusal noStoreSelected{404, "No store selected"};
// Every member reads their own store and rights, whatever those are.
const RouteAccess ownStore = RouteAccess::ownStore().refusing(noStoreSelected);
const RouteAccess storeSettings = RouteAccess::of("settings").refusing(noStoreSelected);

void listMyStores(RouteCall &call)
{
    DemoStore &store = call.store();
    if (store.failStoreListRemaining > 0) {
        --store.failStoreListRemaining;
        call.refuse(503, "The store list is unavailable right now. Please try again.");
        return;
    }
    std::vector<DemoStore::Membership> mine;
    for (const auto &membership : store.memberships) {
        if (membership.userId == call.session().userId && membership.status != "PENDING")
            mine.push_back(membership);
    }
    // Each store's record is read under that store's lock, one store at a time.
    Json list = Json::array();
    for (const DemoStore::Membership &membership : mine)
        call.withStoreOf(membership.organizationId, [&] { list.push_back(membershipJson(call, membership)); });
    call.reply(200, list);
}

void getMyStore(RouteCall &call)
{
    if (call.organizationId() == call.store().failStoreReadId) {
        call.refuse(500, "This store could not be loaded. Please try again.");
        return;
    }
    call.reply(200, Json{{"organization", storeRecord(call, call.organizationId())},
                         {"role", call.member().role},
                         {"permissions", call.member().permissions}});
}

void createStore(RouteCall &call)
{
    const auto body = call.body();
    if (!body)
        return;
    if (const std::string error = validationError(*body); !error.empty()) {
        call.refuse(422, error);
        return;
    }
    DemoStore &store = call.store();
    if (const std::optional<std::string> refusal = store.whyNoNewStore(call.session().userId)) {
        call.refuse(422, *refusal);
        return;
    }
    const std::string id = store.newId("org_");
    Json record = DemoStore::organizationRecord(id, "");
    if (const std::string error = numberLengthError(record, *body); !error.empty()) {
        call.refuse(422, error);
        return;
    }
    applyProfile(record, *body, true);
    store.organizations[id] = {id, record};
    // What a first import and a first paid bill need, as the demo store has them: the units
    // products are counted in, and a cash account to take payments into.
    call.withStoreOf(id, [&] {
        store.catalogs[id].units = CatalogStore::startingUnits();
        store.accountBooks[id].accounts = {AccountBook::cashInHand()};
        store.countRecords(id);
    });
    store.memberships.push_back({call.session().userId, id, "OWNER", DemoStore::permissionsAll("MANAGE")});
    store.recordTally.own(id, call.session().userId);
    call.reply(201, record);
}

void updateMyStore(RouteCall &call)
{
    auto body = call.body();
    if (!body)
        return;
    std::string error = validationError(*body);
    // A prefix given without a number carries on after the last invoice issued under it, in
    // any case: going back to a prefix used before never numbers a bill it already has.
    if (error.empty() && body->contains("invoicePrefix") && !body->contains("nextInvoiceSequence")) {
        const long carriedOn = std::max(call.organization()["nextInvoiceSequence"].get<long>(),
                                        call.bills().highestIssued((*body)["invoicePrefix"].get<std::string>()) + 1);
        (*body)["nextInvoiceSequence"] = carriedOn;
    }
    if (error.empty())
        error = numberLengthError(call.organization(), *body);
    if (error.empty())
        error = rewindError(call, *body);
    if (!error.empty()) {
        call.refuse(422, error);
        return;
    }
    Json &record = call.store().organizations.at(call.organizationId()).record;
    applyProfile(record, *body, true);
    call.reply(200, storeRecord(call, call.organizationId()));
}

void uploadLogo(RouteCall &call)
{
    const std::optional<RouteCall::Upload> file = call.upload("file");
    if (!file) {
        call.refuse(422, "Choose an image file to upload");
        return;
    }
    const std::string type = imageType(file->content);
    if (type.empty()) {
        call.refuse(422, "The logo must be a PNG, JPEG or WebP image");
        return;
    }
    if (file->content.size() > maxLogoBytes) {
        call.refuse(422, "The logo must be 2 MB or smaller");
        return;
    }
    DemoStore &store = call.store();
    const std::string id = call.organizationId();
    store.logos[id] = {type, file->content};
    Json &record = store.organizations.at(id).record;
    // A new address per upload, so an image cached under the old one is not shown.
    record["logoUrl"] = call.origin() + "/organizations/" + id + "/logo?v=" + std::to_string(store.nextId.take());
    call.reply(200, record);
}

void getLogo(RouteCall &call)
{
    const std::string id = call.pathPart();
    if (!call.store().organizations.find(id)) {
        call.refuse(404, "No logo");
        return;
    }
    call.withStoreOf(id, [&] {
        if (const DemoStore::Logo *logo = call.store().logos.find(id))
            call.replyContent(200, logo->bytes, logo->contentType);
        else
            call.refuse(404, "No logo");
    });
}

} // namespace

void registerOrganizationRoutes(RouteTable &routes)
{
    routes.get("/organizations/mine", RouteAccess::signedIn(), listMyStores);
    routes.get("/organizations/me", ownStore, getMyStore);
    // The shop's profile prints on every invoice.
    const TextFields profile{{"name", TextKind::Name, "Shop name"},
                             {"address", TextKind::Note, "Address"},
                             {"phone", TextKind::Phone, "Phone"},
                             {"email", TextKind::Email, "Email"},
                             {"gstin", TextKind::Line, "GSTIN"},
                             {"invoicePrefix", TextKind::Line, "Invoice prefix"}};
    routes.post("/organizations", RouteAccess::signedIn(), profile, createStore);
    routes.patch("/organizations/me", storeSettings, profile, updateMyStore,
                 [](RouteCall &call) -> std::optional<Json> { return storeRecord(call, call.organizationId()); });
    routes.post("/organizations/logo", storeSettings, {}, uploadLogo);
    routes.get(R"(/organizations/([A-Za-z0-9_]+)/logo)", RouteAccess::anyone(), getLogo);
}

} // namespace devbackend
