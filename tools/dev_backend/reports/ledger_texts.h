#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace devbackend {

// The texts of kept report rows, each held once; views of them stay good as long as the holder.
class LedgerTexts {
public:
    std::string_view hold(std::string_view text);
    // The text member key of record, held; nothing when it is missing or no text.
    std::optional<std::string_view> hold(const nlohmann::ordered_json &record, const char *key);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_set<std::string, Hash, std::equal_to<>> m_texts;
};

} // namespace devbackend
