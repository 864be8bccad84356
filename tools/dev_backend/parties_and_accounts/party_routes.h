#pragma once

#include "dev_backend/parties_and_accounts/party_record.h"
#include "dev_backend/server/demo_store.h"
#include "dev_backend/server/route_access.h"

#include <functional>
#include <string>
#include <vector>

namespace devbackend {

class RouteCall;
class RouteTable;

// What tells the customers family from the suppliers family: the rest of their list, creation,
// update and deletion is one.
struct PartyFamily {
    std::string collection; // "customers": the path
    std::string module;     // the permission module of the family's records
    std::string idPrefix;   // "cus_"
    std::string noun;       // "Customer": the messages' word
    // The store's parties.
    std::function<std::vector<PartyRecord> &(DemoStore &store, const std::string &organizationId)> parties;
    // Whether any document names the party: such a party is not deleted, its documents keep it.
    std::function<bool(DemoStore &store, const std::string &organizationId, const std::string &partyId)> hasDocuments;
    // The refusal of deleting a party that has documents.
    std::string keptMessage;

    // Reads need view rights on its module, changes manage rights.
    RouteAccess access() const;
};

// The party as the family's replies write it.
Json partyJson(const PartyRecord &party);

// Reads the editable record of a create or update body into party (trimmed, blank as none, GSTIN
// upper-cased and checked); the error message ("<noun> name is required" and the like), or empty.
// Its texts' characters and lengths were checked before it (the route's TextFields, an import's
// field kinds).
std::string readParty(const Json &body, const std::string &noun, PartyRecord &party);

// GET /<collection> (name order, the first 50, search on name, phone or e-mail), POST, PATCH (the
// whole editable record: what is left out is cleared) and DELETE /<collection>/<id>. A blank name
// or a GSTIN that fails GstinCheck answers 422.
void registerPartyRoutes(RouteTable &routes, const PartyFamily &family);

// A party's statement, made under the store's lock.
using PartyStatement = std::function<Json(DemoStore &store, const std::string &organizationId, const PartyRecord &party)>;

// GET /<collection>/<id>/ledger: the party's statement for the family's readers; 404 "<noun> not
// found." for an unknown party.
void registerPartyLedgerRoute(RouteTable &routes, const PartyFamily &family, PartyStatement statement);

} // namespace devbackend
