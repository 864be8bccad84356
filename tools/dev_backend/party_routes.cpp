#include "party_routes.h"

#include "http_util.h"
#include "store_access.h"

#include <httplib.h>

#include <algorithm>
#include <regex>

namespace devbackend {

namespace {

constexpr std::size_t pageSize = 50;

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


} // namespace

Json partyJson(const PartyRecord &party)
{
    return Json{
        {"id", party.id},
        {"name", party.name},
        {"phone", optionalText(party.phone)},
        {"email", optionalText(party.email)},
        {"gstin", optionalText(party.gstin)},
        {"address", optionalText(party.address)},
    };
}

std::optional<std::string> partyStoreOf(DevBackend &backend, const PartyFamily &family, const httplib::Request &req,
                                        httplib::Response &res, bool change)
{
    return memberStore(backend, req, res, family.module, change,
                       "You do not have permission to change " + family.collection + ".");
}

// Reads the editable record of a create or update body; the error message, or empty.
std::string readParty(const Json &body, const std::string &noun, PartyRecord &party)
{
    std::optional<std::string> name;
    if (std::string e = readText(body, "name", name); !e.empty())
        return e;
    if (!name)
        return noun + " name is required";
    party.name = *name;
    for (const auto &[key, target] : {std::pair{"phone", &party.phone}, std::pair{"email", &party.email},
                                      std::pair{"gstin", &party.gstin}, std::pair{"address", &party.address}}) {
        if (std::string e = readText(body, key, *target); !e.empty())
            return e;
    }
    static const std::regex gstin("[A-Za-z0-9]{15}");
    if (party.gstin && !std::regex_match(*party.gstin, gstin))
        return "GSTIN must be 15 letters and digits";
    if (party.gstin)
        std::transform(party.gstin->begin(), party.gstin->end(), party.gstin->begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
    return {};
}

void registerPartyRoutes(httplib::Server &server, DevBackend &backend, PartyFamily family)
{
    const std::string collection = "/" + family.collection;
    const std::string one = collection + "/([^/]+)";

    server.Get(collection, [&backend, family](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const std::optional<std::string> organizationId = partyStoreOf(backend, family, req, res, false);
        if (!organizationId)
            return;
        const std::vector<PartyRecord> *parties = &family.parties(backend.store(), *organizationId);
        const std::string search = toLowerAscii(trimSpaces(formValue(req, "search").value_or(std::string())));
        const auto contains = [&search](const std::optional<std::string> &text) {
            return text && toLowerAscii(*text).find(search) != std::string::npos;
        };
        std::vector<const PartyRecord *> matches;
        for (const auto &p : *parties) {
            if (search.empty() || contains(p.name) || contains(p.phone) || contains(p.email))
                matches.push_back(&p);
        }
        std::stable_sort(matches.begin(), matches.end(), [](const auto *a, const auto *b) {
            return toLowerAscii(a->name) < toLowerAscii(b->name);
        });
        Json items = Json::array();
        for (std::size_t i = 0; i < matches.size() && i < pageSize; ++i)
            items.push_back(partyJson(*matches[i]));
        sendJson(res, 200, Json{{"items", items}, {"total", matches.size()}});
    });

    server.Post(collection, [&backend, family](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const std::optional<std::string> organizationId = partyStoreOf(backend, family, req, res, true);
        if (!organizationId)
            return;
        std::vector<PartyRecord> *parties = &family.parties(backend.store(), *organizationId);
        const auto body = objectBody(req, res);
        if (!body)
            return;
        PartyRecord party;
        if (const std::string error = readParty(*body, family.noun, party); !error.empty()) {
            sendError(res, 422, error);
            return;
        }
        party.id = backend.store().newId(family.idPrefix);
        parties->push_back(party);
        sendJson(res, 201, partyJson(party));
    });

    // The body is the whole editable record: an optional field left out is cleared.
    server.Patch(one, [&backend, family](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const std::optional<std::string> organizationId = partyStoreOf(backend, family, req, res, true);
        if (!organizationId)
            return;
        std::vector<PartyRecord> *parties = &family.parties(backend.store(), *organizationId);
        PartyRecord *party = PartyRecord::find(*parties, req.matches[1]);
        if (!party) {
            sendError(res, 404, family.noun + " not found.");
            return;
        }
        const auto body = objectBody(req, res);
        if (!body)
            return;
        PartyRecord updated;
        if (const std::string error = readParty(*body, family.noun, updated); !error.empty()) {
            sendError(res, 422, error);
            return;
        }
        updated.id = party->id;
        *party = updated;
        sendJson(res, 200, partyJson(*party));
    });

    server.Delete(one, [&backend, family](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const std::optional<std::string> organizationId = partyStoreOf(backend, family, req, res, true);
        if (!organizationId)
            return;
        std::vector<PartyRecord> *parties = &family.parties(backend.store(), *organizationId);
        const std::string id = req.matches[1];
        if (!PartyRecord::find(*parties, id)) {
            sendError(res, 404, family.noun + " not found.");
            return;
        }
        std::erase_if(*parties, [&](const auto &p) { return p.id == id; });
        if (family.deleted)
            family.deleted(backend.store(), *organizationId, id);
        res.status = 204;
    });
}

void registerPartyLedgerRoute(httplib::Server &server, DevBackend &backend, PartyFamily family,
                              PartyStatement statement)
{
    const std::string path = "/" + family.collection + "/([^/]+)/ledger";
    server.Get(path, [&backend, family, statement](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const std::optional<std::string> organizationId = partyStoreOf(backend, family, req, res, false);
        if (!organizationId)
            return;
        const PartyRecord *party = PartyRecord::find(family.parties(backend.store(), *organizationId), req.matches[1]);
        if (!party) {
            sendError(res, 404, family.noun + " not found.");
            return;
        }
        sendJson(res, 200, statement(backend.store(), *organizationId, *party));
    });
}

} // namespace devbackend
