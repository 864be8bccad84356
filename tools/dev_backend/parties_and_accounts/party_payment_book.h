#pragma once

#include <optional>
#include <string>
#include <vector>

namespace devbackend {

// One store's payments received from customers (IN) and made to suppliers (OUT) outside any one
// bill or purchase.
struct PartyPaymentBook {
    struct Payment {
        std::string id;
        std::string direction; // IN or OUT
        std::string accountId;
        std::optional<std::string> customerId;
        std::optional<std::string> supplierId;
        std::string partyName;
        double amount = 0;
        std::optional<std::string> note;
        std::string paymentDate; // ISO 8601, UTC
    };

    std::vector<Payment> payments; // oldest first

    // Sharma General Store's payments: five in (one from a walk-in payer, with a note) and three
    // out (two to Deccan Wholesale).
    static PartyPaymentBook demo();
};

} // namespace devbackend
