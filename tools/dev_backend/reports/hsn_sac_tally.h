#pragma once

#include "dev_backend/reports/gst_return_groups.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace devbackend {

// Ledger lines summed under one HSN/SAC row.
struct HsnSacSums {
    double quantity = 0;
    GstReturnSums money;

    void add(const HsnSacSums &other);
    // Quantities are summed as decimals; rounding to thousandths keeps binary noise out of replies.
    double roundedQuantity() const;
    // No quantity and no money: what came back took all of it.
    bool nothing() const;
};

// What one row of an HSN/SAC summary stands for: a code, the unit its quantity is counted in and
// a rate, so that no row adds kilograms to pieces or one rate's goods to another's.
struct HsnSacKey {
    std::optional<std::string> code;
    std::optional<std::string> unit;
    double ratePercent = 0;
};

// Ledger lines summed per HSN/SAC code, unit and rate (the products' codes and units now): the
// sales side and the purchase side read them alike.
class HsnSacTally {
public:
    void add(const std::optional<std::string_view> &code, const std::optional<std::string_view> &unit,
             double ratePercent, const HsnSacSums &sums);

    // Each code, unit and rate with its sums: codes in order, the lines without a code last, and
    // within a code by unit (none first), then rate. A row that nets to nothing is left out.
    std::vector<std::pair<HsnSacKey, HsnSacSums>> rows() const;

    // One row of a reply: "hsnSacCode" (null without one), "unit" (null without one),
    // "ratePercent", "totalQuantity", the taxable value and heads, "cessAmount" only withCess,
    // "totalTax", "totalValue".
    static nlohmann::ordered_json rowJson(const HsnSacKey &key, const HsnSacSums &sums, bool withCess);

private:
    // (without a code, code, with a unit, unit, rate in thousandths): the lines without a code sort last.
    using Order = std::tuple<bool, std::string, bool, std::string, long long>;
    std::map<Order, std::pair<HsnSacKey, HsnSacSums>> m_rows;
};

} // namespace devbackend
