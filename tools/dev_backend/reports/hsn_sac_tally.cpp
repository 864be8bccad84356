#include "dev_backend/reports/hsn_sac_tally.h"

#include <cmath>

namespace devbackend {

void HsnSacSums::add(const HsnSacSums &other)
{
    quantity += other.quantity;
    money.add(other.money);
}

double HsnSacSums::roundedQuantity() const
{
    return std::round(quantity * 1000) / 1000;
}

bool HsnSacSums::nothing() const
{
    return roundedQuantity() == 0 && money.taxable == 0 && money.cgst == 0 && money.sgst == 0 && money.igst == 0
           && money.cess == 0;
}

void HsnSacTally::add(const std::optional<std::string_view> &code, const std::optional<std::string_view> &unit,
                      double ratePercent, const HsnSacSums &sums)
{
    const long long rateKey = std::llround(ratePercent * 1000);
    Order order{!code, std::string(code.value_or("")), unit.has_value(), std::string(unit.value_or("")), rateKey};
    auto [row, added] = m_rows.try_emplace(std::move(order));
    if (added) {
        row->second.first = {code ? std::optional<std::string>(*code) : std::nullopt,
                             unit ? std::optional<std::string>(*unit) : std::nullopt, ratePercent};
    }
    row->second.second.add(sums);
}

std::vector<std::pair<HsnSacKey, HsnSacSums>> HsnSacTally::rows() const
{
    std::vector<std::pair<HsnSacKey, HsnSacSums>> rows;
    rows.reserve(m_rows.size());
    for (const auto &[order, row] : m_rows) {
        if (!row.second.nothing())
            rows.push_back(row);
    }
    return rows;
}

nlohmann::ordered_json HsnSacTally::rowJson(const HsnSacKey &key, const HsnSacSums &sums, bool withCess)
{
    const GstReturnSums &money = sums.money;
    const auto rupees = [](long long paise) { return static_cast<double>(paise) / 100; };
    const auto textOrNull = [](const std::optional<std::string> &text) {
        return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
    };
    nlohmann::ordered_json row{
        {"hsnSacCode", textOrNull(key.code)},
        {"unit", textOrNull(key.unit)},
        {"ratePercent", key.ratePercent},
        {"totalQuantity", sums.roundedQuantity()},
        {"taxableAmount", rupees(money.taxable)},
        {"cgstAmount", rupees(money.cgst)},
        {"sgstAmount", rupees(money.sgst)},
        {"igstAmount", rupees(money.igst)},
    };
    if (withCess)
        row["cessAmount"] = rupees(money.cess);
    row["totalTax"] = rupees(money.tax());
    row["totalValue"] = rupees(money.value());
    return row;
}

} // namespace devbackend
