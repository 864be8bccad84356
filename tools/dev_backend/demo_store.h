#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace devbackend {

using Json = nlohmann::ordered_json;

// The demo shop's data, held in memory for the life of the process. Records are kept as the
// JSON the REST families send, so a field name differs only where the wire format does.
struct DemoStore {
    struct User {
        std::string id;
        std::string email;
    };
    struct Organization {
        std::string id;
        Json record; // the store record as GET /organizations/me returns it
    };
    struct Membership {
        std::string userId;
        std::string organizationId;
        std::string role; // role code, e.g. "OWNER"
    };

    std::map<std::string, User> users;                 // by id
    std::map<std::string, Organization> organizations; // by id
    std::vector<Membership> memberships;

    // Next numeric suffix for generated ids.
    long nextId = 1000;
    std::string newId(const std::string &prefix);

    // The demo data: one owner (owner@demo.tessaly.in) of one store in Maharashtra.
    static DemoStore withDemoData();
};

} // namespace devbackend
