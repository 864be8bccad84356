#pragma once

#include "dev_backend/billing/bill_store.h"
#include "dev_backend/catalogue/catalog_store.h"
#include "dev_backend/parties_and_accounts/customer_book.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devbackend {

using Json = nlohmann::ordered_json;

// One store's delivery challans, each kept in the shape GET /delivery-challans/{id} sends.
struct ChallanBook {
    std::vector<Json> challans; // in the order made
    long nextSequence = 1;      // "DC-1", "DC-2", …
    long nextId = 1;

    Json *find(const std::string &id);
    // Files a new open challan under the next number: lines of {"productId", "quantity"} with
    // their products' names. Moves no stock.
    // customer is null for a walk-in.
    using Line = std::pair<const CatalogStore::Product *, double>;
    Json &add(const PartyRecord *customer, const std::vector<Line> &lines, const std::optional<std::string> &notes,
              const std::string &now);

    // Twelve challans over the last weeks: walk-ins and customers, fractional quantities and
    // notes; four converted into the newest sales bills of bills, one in the legacy "CANCELLED"
    // state.
    static ChallanBook demo(CatalogStore &catalog, CustomerBook &customers, const BillStore &bills);
};

} // namespace devbackend
