/*
 * Hands out ids, finds users and memberships, and builds the demo shop. Users, organizations and
 * memberships refer to one another by id strings alone, so the demo records must spell usr_1 and
 * org_1 alike everywhere.
 */
#include "demo_store.h"

namespace devbackend {

// One counter serves all prefixes. It starts at 1000, so the first new user could be usr_1000,
// clear of the demo's usr_1.
std::string DemoStore::newId(const std::string &prefix)
{
    return prefix + std::to_string(nextId++);
}

// The pointer leads into a vector, so adding a membership can invalidate it.
const DemoStore::Membership *DemoStore::membershipOf(const std::string &userId, const std::string &organizationId) const
{
    for (const auto &m : memberships) {
        if (m.userId == userId && m.organizationId == organizationId)
            return &m;
    }
    return nullptr;
}

// Users are keyed by id, so the email is found by a scan that respects case. An unseen email
// creates a user with no membership.
const DemoStore::User &DemoStore::userForEmail(const std::string &email)
{
    for (const auto &[id, user] : users) {
        if (user.email == email)
            return user;
    }
    const std::string id = newId("usr_");
    return users[id] = User{id, email};
}

DemoStore DemoStore::withDemoData()
{
    DemoStore store;
    store.users["usr_1"] = {"usr_1", "owner@demo.tessaly.in"};
    Json org = {
        {"id", "org_1"},
        {"name", "Sharma General Store"},
        {"logoUrl", nullptr},
        {"address", "12 Station Road, Pune, Maharashtra 411001"},
        {"phone", "9876543210"},
        {"email", "owner@demo.tessaly.in"},
        {"gstin", "27ABCDE1234F1Z5"},
        {"showGls", false},
        {"invoiceTheme", "classic"},
        {"invoicePrefix", "INV-"},
        {"nextInvoiceSequence", 1},
    };
    store.organizations["org_1"] = {"org_1", org};
    store.memberships.push_back({"usr_1", "org_1", "OWNER"});
    store.catalogs["org_1"] = CatalogStore::demo();
    return store;
}

} // namespace devbackend
