#pragma once

#include "dev_backend/parties_and_accounts/party_record.h"

#include <string>
#include <vector>

namespace devbackend {

// One store's customers and the credit notes issued to them by sale returns.
struct CustomerBook {
    using Customer = PartyRecord;
    struct CreditNote {
        std::string id;
        std::string creditNoteNumber;
        std::string customerId;
        double amount = 0;
        double remainingAmount = 0;
        std::string createdAt; // ISO 8601, UTC
    };

    std::vector<Customer> customers;
    std::vector<CreditNote> creditNotes; // oldest first
    long nextCreditNote = 1; // numbers the next note; never reused, also after a customer goes

    Customer *customer(const std::string &id) { return PartyRecord::find(customers, id); }
    // The customer whose name equals name, ignoring ASCII case, or null.
    Customer *customerNamed(const std::string &name) { return PartyRecord::findNamed(customers, name); }

    // Sharma General Store's customers: a dozen regulars (Meena Stores in Karnataka) and 48 more.
    // Their credit notes come from the seeded returns (ReturnBook::demo).
    static CustomerBook demo();
};

} // namespace devbackend
