#pragma once

#include <optional>
#include <string>
#include <vector>

namespace devbackend {

// A customer or a supplier of a store: both keep the same six fields.
struct PartyRecord {
    std::string id;
    std::string name;
    std::optional<std::string> phone;
    std::optional<std::string> email;
    std::optional<std::string> gstin;
    std::optional<std::string> address;

    // The party with this id, or null.
    static PartyRecord *find(std::vector<PartyRecord> &parties, const std::string &id);
    // The party whose name equals name, ignoring ASCII case, or null.
    static PartyRecord *findNamed(std::vector<PartyRecord> &parties, const std::string &name);
};

} // namespace devbackend
