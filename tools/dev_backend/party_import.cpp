#include "dev_backend.h"
#include "import_entity.h"
#include "party_routes.h"

namespace devbackend {

namespace {

using RowResult = ImportEntity::RowResult;
using Outcome = ImportEntity::Outcome;

// A row whose name matches a party of the family, ignoring case, updates that party as a whole
// record; other rows create one. The same rules as a form's save.
RowResult importParty(const PartyFamily &family, DevBackend &backend, const std::string &organizationId,
                      const std::map<std::string, std::string> &cells)
{
    Json body = Json::object();
    for (const auto &[key, text] : cells)
        body[key] = text;
    PartyRecord read;
    if (std::string error = readParty(body, family.noun, read); !error.empty())
        return {Outcome::Failed, std::move(error)};
    std::vector<PartyRecord> &parties = family.parties(backend.store(), organizationId);
    if (PartyRecord *existing = PartyRecord::findNamed(parties, read.name)) {
        read.id = existing->id;
        *existing = read;
        return {Outcome::Updated, {}};
    }
    read.id = backend.store().newId(family.idPrefix);
    parties.push_back(read);
    return {Outcome::Created, {}};
}

} // namespace

ImportEntity partyImportEntity(const PartyFamily &family)
{
    ImportEntity entity;
    // Importing parties changes them: the same right as the family's own changes.
    entity.module = family.module;
    entity.fields = {
        {"name", "Name", true},
        {"phone", "Phone", false},
        {"email", "Email", false},
        {"gstin", "GSTIN", false},
        {"address", "Address", false},
    };
    const std::string noun = toLowerAscii(family.noun);
    entity.synonyms = {
        {noun, "name"},      {noun + "name", "name"}, {"party", "name"},     {"partyname", "name"},
        {"mobile", "phone"}, {"phoneno", "phone"},    {"mobileno", "phone"}, {"emailid", "email"},
        {"gst", "gstin"},    {"gstno", "gstin"},      {"gstnumber", "gstin"},
    };
    entity.importRow = [family](DevBackend &backend, const std::string &organizationId,
                                const std::map<std::string, std::string> &cells) {
        return importParty(family, backend, organizationId, cells);
    };
    return entity;
}

} // namespace devbackend
