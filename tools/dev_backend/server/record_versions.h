#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace devbackend {

using Json = nlohmann::ordered_json;

// The version of each record of one store: a number that grows whenever the record changes. A
// read carries it as the record's `version`; an edit sends it back (If-Match: "7"), and the route
// table refuses the edit when the record changed since. Kept for the life of the process; a
// restore or an import changes every record of the store at once. Guarded by the store's lock.
class RecordVersions {
public:
    // The record's version now (a record never changed has the store's base version).
    std::uint64_t of(const std::string &id) const;
    // Counts the record changed: its version grows past every version the store gave out.
    void change(const std::string &id);
    // Counts every record of the store changed, those made from now on aside.
    void changeAll();
    // Sets `version` on the records a reply holds: the reply itself when it has an `id`; else the
    // elements with one of the reply when it is a list, or of its members that are lists (a page's
    // `items`), and its members that are records (`organization`). With changed (the reply of a
    // write), the reply's own record counts as changed first.
    void stamp(Json &reply, bool changed);

    // The version an If-Match header names ("7", or 7); none when it names none.
    static std::optional<std::uint64_t> fromIfMatch(const std::string &header);

private:
    void stampOne(Json &record, bool changed);

    std::uint64_t m_last = 1;
    std::uint64_t m_base = 1;
    std::unordered_map<std::string, std::uint64_t> m_changed;
};

} // namespace devbackend
