#pragma once

#include "dev_backend/parties_and_accounts/party_record.h"

#include <string>
#include <vector>

namespace devbackend {

// One store's suppliers.
struct SupplierBook {
    std::vector<PartyRecord> suppliers;

    PartyRecord *supplier(const std::string &id) { return PartyRecord::find(suppliers, id); }

    // Sharma General Store's fifteen suppliers, some with a phone and an e-mail.
    static SupplierBook demo();
};

} // namespace devbackend
