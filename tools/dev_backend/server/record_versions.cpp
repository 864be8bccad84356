#include "dev_backend/server/record_versions.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace devbackend {

namespace {

bool isRecord(const Json &value)
{
    return value.is_object() && value.contains("id") && value["id"].is_string();
}

} // namespace

std::uint64_t RecordVersions::of(const std::string &id) const
{
    const auto it = m_changed.find(id);
    return it == m_changed.end() ? m_base : it->second;
}

void RecordVersions::change(const std::string &id)
{
    m_changed[id] = ++m_last;
}

void RecordVersions::changeAll()
{
    m_changed.clear();
    m_base = ++m_last;
}

void RecordVersions::stampOne(Json &record, bool changed)
{
    const std::string id = record["id"].get<std::string>();
    if (changed)
        change(id);
    record["version"] = of(id);
}

void RecordVersions::stamp(Json &reply, bool changed)
{
    if (isRecord(reply)) {
        stampOne(reply, changed);
        return;
    }
    const auto stampRows = [this](Json &list) {
        for (Json &row : list) {
            if (isRecord(row))
                stampOne(row, false);
        }
    };
    if (reply.is_array()) {
        stampRows(reply);
        return;
    }
    if (!reply.is_object())
        return;
    for (auto &[key, member] : reply.items()) {
        if (member.is_array())
            stampRows(member);
        else if (isRecord(member))
            stampOne(member, false);
    }
}

std::optional<std::uint64_t> RecordVersions::fromIfMatch(const std::string &header)
{
    std::string_view text = header;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    std::uint64_t version = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return version;
}

} // namespace devbackend
