/*
 * Builds the demo supplier book from a constant table, numbering the ids by row and turning empty
 * text into absent values.
 */
#include "dev_backend/parties_and_accounts/supplier_book.h"

#include <optional>

namespace devbackend {

namespace {

// Plain pointers are enough because they refer to string literals, which last as long as the
// program.
struct SeedSupplier {
    const char *name;
    const char *phone;   // "" for none
    const char *email;   // "" for none
    const char *gstin;   // "" for none
    const char *address; // "" for none
};

// Row order fixes the ids: the first row is sup_1 and the second sup_2, which seeded payments
// refer to. New suppliers belong at the end, or those payments would point to another party.
const SeedSupplier seeds[] = {
    {"Deccan Wholesale", "9823045001", "orders@deccanwholesale.in", "27AADCD4521K1ZP",
     "Gala 12, Market Yard, Gultekdi, Pune, Maharashtra 411037"},
    {"Mehta Packaging", "9823045002", "sales@mehtapackaging.in", "27AAKFM7788B1ZV", "Bhosari MIDC, Pune 411026"},
    {"Shree Ganesh Distributors", "9823045003", "", "", ""},
    {"Patil Dairy Farm", "9850123456", "", "", "Hadapsar, Pune"},
    {"Konkan Spices Co.", "", "konkanspices@gmail.com", "", ""},
    {"Annapurna Flour Mills", "02024456789", "accounts@annapurnaflour.in", "", ""},
    {"Sahyadri Oils", "9890456123", "", "", ""},
    {"Balaji Snacks", "", "", "", ""},
    {"Royal Beverages", "9822334455", "supply@royalbeverages.in", "", ""},
    {"Kamal Cleaning Supplies", "9011556677", "", "", ""},
    {"Nashik Onion Traders", "9765001122", "", "", "APMC Market, Nashik"},
    {"Goa Cashew House", "", "hello@goacashew.in", "", ""},
    {"Pune Plastic Works", "9422012345", "", "", ""},
    {"Vidarbha Pulses", "9404567890", "vidarbhapulses@yahoo.co.in", "", ""},
    {"Laxmi Stationery Mart", "", "", "", ""},
};

std::optional<std::string> supplierTextOrNone(const char *text)
{
    // This reads the first character, so the text may be empty but not null.
    return *text ? std::optional<std::string>(text) : std::nullopt;
}

} // namespace

SupplierBook SupplierBook::demo()
{
    SupplierBook book;
    int number = 1;
    for (const SeedSupplier &seed : seeds) {
        // The values follow PartyRecord's field order, and phone, email and GSTIN share a type, so
        // swapping them would still compile.
        book.suppliers.push_back({"sup_" + std::to_string(number++), seed.name, supplierTextOrNone(seed.phone),
                                  supplierTextOrNone(seed.email), supplierTextOrNone(seed.gstin), supplierTextOrNone(seed.address)});
    }
    return book;
}

} // namespace devbackend
