#pragma once

#include "dev_backend/reports/gst_return_groups.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devbackend {

// Ledger lines summed under one HSN/SAC code.
struct HsnSacSums {
    double quantity = 0;
    GstReturnSums money;

    void add(const HsnSacSums &other);
    // Quantities are summed as decimals; rounding to thousandths keeps binary noise out of replies.
    double roundedQuantity() const;
};

// Ledger lines summed per HSN/SAC code (the products' codes now): the sales side and the
// purchase side read them alike.
class HsnSacTally {
public:
    void add(const std::optional<std::string_view> &code, const HsnSacSums &sums);

    // Each code with its sums, codes in order, the lines without a code last.
    std::vector<std::pair<std::optional<std::string>, HsnSacSums>> rows() const;

    // One row of a reply: "hsnSacCode" (null without one), "totalQuantity", the taxable value and
    // heads, "cessAmount" only withCess, "totalTax", "totalValue".
    static nlohmann::ordered_json rowJson(const std::optional<std::string> &code, const HsnSacSums &sums,
                                          bool withCess);

private:
    // std::nullopt would sort first in a map; the lines without a code go last, so they are kept apart.
    std::map<std::string, HsnSacSums, std::less<>> m_byCode;
    std::optional<HsnSacSums> m_withoutCode;
};

} // namespace devbackend
