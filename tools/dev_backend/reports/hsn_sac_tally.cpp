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

void HsnSacTally::add(const std::optional<std::string_view> &code, const HsnSacSums &sums)
{
    if (code) {
        const auto found = m_byCode.find(*code);
        (found != m_byCode.end() ? found->second : m_byCode[std::string(*code)]).add(sums);
    } else {
        (m_withoutCode ? *m_withoutCode : m_withoutCode.emplace()).add(sums);
    }
}

std::vector<std::pair<std::optional<std::string>, HsnSacSums>> HsnSacTally::rows() const
{
    std::vector<std::pair<std::optional<std::string>, HsnSacSums>> rows;
    rows.reserve(m_byCode.size() + 1);
    for (const auto &[code, sums] : m_byCode)
        rows.emplace_back(code, sums);
    if (m_withoutCode)
        rows.emplace_back(std::nullopt, *m_withoutCode);
    return rows;
}

nlohmann::ordered_json HsnSacTally::rowJson(const std::optional<std::string> &code, const HsnSacSums &sums,
                                            bool withCess)
{
    const GstReturnSums &money = sums.money;
    const auto rupees = [](long long paise) { return static_cast<double>(paise) / 100; };
    nlohmann::ordered_json row{
        {"hsnSacCode", code ? nlohmann::ordered_json(*code) : nlohmann::ordered_json(nullptr)},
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
