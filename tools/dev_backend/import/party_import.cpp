#include "dev_backend/import/import_entity.h"
#include "dev_backend/import/import_lookups.h"
#include "dev_backend/parties_and_accounts/party_routes.h"
#include "dev_backend/server/route_call.h"

namespace devbackend {

namespace {

using RowResult = ImportEntity::RowResult;
using Outcome = ImportEntity::Outcome;

// A row whose name matches a party of the family, ignoring case, updates that party as a whole
// record; other rows create one. The same rules as a form's save.
RowResult importParty(const PartyFamily &family, RouteCall &call, ImportLookups &lookups,
                      const std::map<std::string, std::string> &cells)
{
    Json body = Json::object();
    for (const auto &[key, text] : cells)
        body[key] = text;
    PartyRecord read;
    if (std::string error = readParty(body, family.noun, read); !error.empty())
        return {Outcome::Failed, std::move(error)};
    std::vector<PartyRecord> &parties = family.parties(call.store(), call.organizationId());
    if (PartyRecord *existing = lookups.partyNamed(parties, read.name)) {
        read.id = existing->id;
        *existing = read;
        return {Outcome::Updated, {}};
    }
    read.id = call.newId(family.idPrefix);
    parties.push_back(read);
    lookups.partyAdded(parties);
    return {Outcome::Created, {}};
}

} // namespace

ImportEntity partyImportEntity(const PartyFamily &family)
{
    ImportEntity entity;
    // Importing parties changes them: the same right as the family's own changes.
    entity.module = family.module;
    entity.fields = {
        {"name", "Name", true, TextKind::Name},
        {"phone", "Phone", false, TextKind::Phone},
        {"email", "Email", false, TextKind::Email},
        {"gstin", "GSTIN", false},
        {"address", "Address", false, TextKind::Note},
    };
    const std::string noun = toLowerAscii(family.noun);
    entity.synonyms = {
        {noun, "name"},      {noun + "name", "name"}, {"party", "name"},     {"partyname", "name"},
        {"mobile", "phone"}, {"phoneno", "phone"},    {"mobileno", "phone"}, {"emailid", "email"},
        {"gst", "gstin"},    {"gstno", "gstin"},      {"gstnumber", "gstin"},
    };
    entity.importRow = [family](RouteCall &call, ImportLookups &lookups, const std::map<std::string, std::string> &cells) {
        return importParty(family, call, lookups, cells);
    };
    return entity;
}

} // namespace devbackend
