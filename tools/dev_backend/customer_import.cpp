/*
 * Describes customers to the spreadsheet import: the fields a row can fill, other headings that
 * stand for them, and the function that stores one row. That function checks the row with
 * readParty, then either overwrites the customer of the same name or appends a new one, and
 * reports which it did.
 */
#include "dev_backend.h"
#include "import_entity.h"
#include "party_routes.h"

namespace devbackend {

namespace {

using RowResult = ImportEntity::RowResult;
using Outcome = ImportEntity::Outcome;

// A row whose name matches a customer, ignoring case, updates that customer as a whole record;
// other rows create one. The same rules as a form's save.
RowResult importCustomer(DevBackend &backend, const std::string &organizationId,
                         const std::map<std::string, std::string> &cells)
{
    // Cells are turned into a JSON body because that is what readParty reads. A failed check
    // returns before the customer list is touched.
    Json body = Json::object();
    for (const auto &[key, text] : cells)
        body[key] = text;
    PartyRecord read;
    if (std::string error = readParty(body, "Customer", read); !error.empty())
        return {Outcome::Failed, std::move(error)};
    std::vector<PartyRecord> &customers = backend.store().customerBooks[organizationId].customers;
    if (PartyRecord *existing = PartyRecord::findNamed(customers, read.name)) {
        // The whole record is replaced, so the id must be carried over first; credit notes find
        // their customer by it.
        read.id = existing->id;
        *existing = read;
        return {Outcome::Updated, {}};
    }
    // The id is drawn only here, so failed and updating rows use none up.
    read.id = backend.store().newId("cus_");
    customers.push_back(read);
    return {Outcome::Created, {}};
}

} // namespace

ImportEntity customerImportEntity()
{
    ImportEntity entity;
    entity.module = "customers";
    entity.fields = {
        {"name", "Name", true},
        {"phone", "Phone", false},
        {"email", "Email", false},
        {"gstin", "GSTIN", false},
        {"address", "Address", false},
    };
    // The second name in each pair must be a key from the fields above.
    entity.synonyms = {
        {"customer", "name"}, {"customername", "name"}, {"party", "name"},        {"partyname", "name"},
        {"mobile", "phone"},  {"phoneno", "phone"},     {"mobileno", "phone"},    {"emailid", "email"},
        {"gst", "gstin"},     {"gstno", "gstin"},       {"gstnumber", "gstin"},
    };
    entity.importRow = importCustomer;
    return entity;
}

} // namespace devbackend
