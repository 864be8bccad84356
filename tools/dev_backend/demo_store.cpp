#include "demo_store.h"

namespace devbackend {

std::string DemoStore::newId(const std::string &prefix)
{
    return prefix + std::to_string(nextId++);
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
    return store;
}

} // namespace devbackend
