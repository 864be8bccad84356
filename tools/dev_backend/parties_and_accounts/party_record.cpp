/*
 * Finds parties by scanning in stored order and returning the first match. The result points into
 * the caller's vector, so adding or removing parties can leave it dangling.
 */
#include "dev_backend/parties_and_accounts/party_record.h"

#include "dev_backend/catalogue/catalog_store.h"

namespace devbackend {

PartyRecord *PartyRecord::find(std::vector<PartyRecord> &parties, const std::string &id)
{
    for (PartyRecord &p : parties) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

PartyRecord *PartyRecord::findNamed(std::vector<PartyRecord> &parties, const std::string &name)
{
    const std::string wanted = toLowerAscii(name);
    for (PartyRecord &p : parties) {
        if (toLowerAscii(p.name) == wanted)
            return &p;
    }
    return nullptr;
}

} // namespace devbackend
