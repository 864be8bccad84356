#include "dev_backend/reports/ledger_texts.h"

namespace devbackend {

std::string_view LedgerTexts::hold(std::string_view text)
{
    const auto found = m_texts.find(text);
    return found != m_texts.end() ? std::string_view(*found) : std::string_view(*m_texts.emplace(text).first);
}

std::optional<std::string_view> LedgerTexts::hold(const nlohmann::ordered_json &record, const char *key)
{
    const auto it = record.find(key);
    if (it == record.end() || !it->is_string())
        return std::nullopt;
    return hold(it->get_ref<const std::string &>());
}

} // namespace devbackend
