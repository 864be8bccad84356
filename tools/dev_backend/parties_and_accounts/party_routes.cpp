/*
 * Serves customers and suppliers through one set of handlers, with a PartyFamily supplying the
 * record vector, path, wording and test for documents. Handlers that take an id look the party up
 * first and answer 404 when it is unknown. Create and update read the body into a fresh record
 * through readParty and touch the stored vector only once that succeeds. The ledger route is
 * registered apart, because its statement function comes from the caller.
 */
#include "dev_backend/parties_and_accounts/party_routes.h"

#include "dev_backend/server/http_util.h"
#include "dev_backend/server/page_window.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"
#include "dev_backend/server/field_limits.h"
#include "dev_backend/server/gstin_check.h"

#include <algorithm>

namespace devbackend {

namespace {

constexpr std::size_t partyPageSize = 50;

// Reads an optional text member into out: absent, null or blank gives none.
std::string readPartyText(const Json &body, const char *key, std::optional<std::string> &out)
{
    // Clearing first means that an absent member and a wrong type both leave no old value behind.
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

RouteAccess PartyFamily::access() const
{
    return RouteAccess::of(module);
}

// Reads the editable record of a create or update body; the error message, or empty.
std::string readParty(const Json &body, const std::string &noun, PartyRecord &party)
{
    // The name is read into an optional because the record's own name is a plain string, which
    // could not tell a missing or blank name from a given one.
    std::optional<std::string> name;
    if (std::string e = readPartyText(body, "name", name); !e.empty())
        return e;
    if (!name)
        return noun + " name is required";
    party.name = *name;
    // Reading stops at the first error, which leaves the party partly filled. Callers must discard
    // it then, so they pass a new record, not a stored one.
    for (const auto &[key, target] : {std::pair{"phone", &party.phone}, std::pair{"email", &party.email},
                                      std::pair{"gstin", &party.gstin}, std::pair{"address", &party.address}}) {
        if (std::string e = readPartyText(body, key, *target); !e.empty())
            return e;
    }
    if (party.gstin) {
        // Normalising comes before the check so that the form checked is the form stored.
        party.gstin = GstinCheck::normalised(*party.gstin);
        if (const auto problem = GstinCheck::problem(*party.gstin))
            return *problem;
    }
    return {};
}

namespace {

void listParties(RouteCall &call, const PartyFamily &family)
{
    const std::vector<PartyRecord> &parties = family.parties(call.store(), call.organizationId());
    // The search text is trimmed and lowered once, and each field is lowered when compared: " ASHA
    // " becomes "asha" and finds "Asha Traders". A blank search keeps every party.
    const std::string search = toLowerAscii(trimSpaces(call.query("search").value_or(std::string())));
    // Taking an optional lets the same test serve the plain name and the optional phone and email;
    // an absent field does not match.
    const auto contains = [&search](const std::optional<std::string> &text) {
        return text && toLowerAscii(*text).find(search) != std::string::npos;
    };
    std::vector<const PartyRecord *> matches;
    for (const auto &p : parties) {
        if (search.empty() || contains(p.name) || contains(p.phone) || contains(p.email))
            matches.push_back(&p);
    }
    // The order ignores ASCII case, and parties with equal names keep their stored order, so pages
    // do not shuffle between requests.
    std::stable_sort(matches.begin(), matches.end(), [](const auto *a, const auto *b) {
        return toLowerAscii(a->name) < toLowerAscii(b->name);
    });
    const std::optional<PageWindow> window = PageWindow::of(call, partyPageSize);
    if (!window)
        return;
    Json items = Json::array();
    // A window that starts past the last match gives an empty items array, while the total still
    // reports how many parties matched.
    for (std::size_t i = window->first; i < matches.size() && i < window->end(); ++i)
        items.push_back(partyJson(*matches[i]));
    call.reply(200, Json{{"items", items}, {"total", matches.size()}});
}

void createParty(RouteCall &call, const PartyFamily &family)
{
    std::vector<PartyRecord> &parties = family.parties(call.store(), call.organizationId());
    const auto body = call.body();
    if (!body)
        return;
    PartyRecord party;
    if (const std::string error = readParty(*body, family.noun, party); !error.empty()) {
        call.refuse(422, error);
        return;
    }
    // The id is taken only after the body is accepted, so a refused request uses none up.
    party.id = call.newId(family.idPrefix);
    parties.push_back(party);
    call.reply(201, partyJson(party));
}

// The party the path names, as the family sends it.
std::optional<Json> currentParty(RouteCall &call, const PartyFamily &family)
{
    // An unknown id gives none here and writes no reply; updateParty answers the 404.
    if (const PartyRecord *party = PartyRecord::find(family.parties(call.store(), call.organizationId()), call.pathPart()))
        return partyJson(*party);
    return std::nullopt;
}

// The body is the whole editable record: an optional field left out is cleared.
void updateParty(RouteCall &call, const PartyFamily &family)
{
    PartyRecord *party = PartyRecord::find(family.parties(call.store(), call.organizationId()), call.pathPart());
    if (!party) {
        call.refuse(404, family.noun + " not found.");
        return;
    }
    const auto body = call.body();
    if (!body)
        return;
    // Starting from an empty record is what clears omitted fields: a body with only a name leaves
    // phone, email, GSTIN and address unset after the assignment below.
    PartyRecord updated;
    if (const std::string error = readParty(*body, family.noun, updated); !error.empty()) {
        call.refuse(422, error);
        return;
    }
    // readParty does not set the id, so it is carried over. Without this line the whole-record
    // assignment would blank it and later lookups would miss the party.
    updated.id = party->id;
    *party = updated;
    call.reply(200, partyJson(*party));
}

void deleteParty(RouteCall &call, const PartyFamily &family)
{
    std::vector<PartyRecord> &parties = family.parties(call.store(), call.organizationId());
    const std::string id = call.pathPart();
    // Existence is tested before documents, so an unknown id answers 404 rather than the 422 for a
    // party that must be kept.
    if (!PartyRecord::find(parties, id)) {
        call.refuse(404, family.noun + " not found.");
        return;
    }
    if (family.hasDocuments(call.store(), call.organizationId(), id)) {
        call.refuse(422, family.keptMessage);
        return;
    }
    // Erasing shifts the later parties down, so pointers into this vector must not be used
    // afterwards. The id was copied to a local, which keeps the comparison independent of the
    // records being moved.
    std::erase_if(parties, [&](const auto &p) { return p.id == id; });
    call.replyEmpty(204);
}

void getPartyLedger(RouteCall &call, const PartyFamily &family, const PartyStatement &statement)
{
    const PartyRecord *party = PartyRecord::find(family.parties(call.store(), call.organizationId()), call.pathPart());
    if (!party) {
        call.refuse(404, family.noun + " not found.");
        return;
    }
    call.reply(200, statement(call.store(), call.organizationId(), *party));
}

} // namespace

void registerPartyRoutes(RouteTable &routes, const PartyFamily &family)
{
    const std::string collection = "/" + family.collection;
    // The group takes one path segment without a slash, so "/customers/cus_1" yields "cus_1" as
    // the party id.
    const std::string one = collection + "/([^/]+)";
    routes.get(collection, family.access(), [family](RouteCall &call) { listParties(call, family); });
    // Names and contacts print on every document and show in every list.
    const TextFields party{{"name", TextKind::Name, family.noun + " name"},
                           {"phone", TextKind::Phone, "Phone"},
                           {"email", TextKind::Email, "Email"},
                           {"gstin", TextKind::Line, "GSTIN"},
                           {"address", TextKind::Note, "Address"}};
    // Create and update share one list of text fields, so a value accepted on creation meets the
    // same limits when edited.
    routes.post(collection, family.access(), party, [family](RouteCall &call) { createParty(call, family); });
    routes.patch(one, family.access(), party, [family](RouteCall &call) { updateParty(call, family); },
                 [family](RouteCall &call) { return currentParty(call, family); });
    routes.remove(one, family.access(), [family](RouteCall &call) { deleteParty(call, family); });
}

void registerPartyLedgerRoute(RouteTable &routes, const PartyFamily &family, PartyStatement statement)
{
    // The lambda owns copies of the family and the statement function, since both parameters are
    // gone by the time a request arrives.
    routes.get("/" + family.collection + "/([^/]+)/ledger", family.access(),
               [family, statement](RouteCall &call) { getPartyLedger(call, family, statement); });
}

} // namespace devbackend
