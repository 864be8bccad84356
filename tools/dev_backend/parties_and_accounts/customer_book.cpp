#include "dev_backend/parties_and_accounts/customer_book.h"

#include "dev_backend/catalogue/catalog_store.h"

#include <cstdio>

namespace devbackend {

namespace {

struct SeedCustomer {
    const char *name;
    const char *phone;   // "" for none
    const char *email;   // "" for none
    const char *gstin;   // "" for none
    const char *address; // "" for none
};

const SeedCustomer regulars[] = {
    {"Asha Traders", "9822011001", "accounts@ashatraders.in", "27AAPFA1234C1ZV",
     "Shop 4, Laxmi Road, Pune, Maharashtra 411030"},
    {"Kiran Stores", "9822011002", "", "", ""},
    {"Salt & Spice Traders", "98765 43210", "orders@saltspice.in", "27AAACS1234L1ZF",
     "45 Market Yard, Pune, Maharashtra 411037"},
    {"Ravi Kumar", "09876543210", "", "", "Flat 4, Kothrud, Pune"},
    {"Meena Stores", "+91 98765 43210", "", "29AABCM5678K1ZU", "12 MG Road, Bengaluru, Karnataka 560001"},
    {"Deshmukh Caterers", "9890012345", "deshmukh.caterers@gmail.com", "", ""},
    {"Sunita Joshi", "9765432109", "", "", ""},
    {"Hotel Shreyas", "02025531234", "purchase@hotelshreyas.in", "", ""},
    {"Priya Kulkarni", "", "priya.kulkarni@outlook.com", "", ""},
    {"Green Leaf Canteen", "9850098500", "", "", ""},
    {"Anand Sweets", "9011223344", "anandsweets@yahoo.co.in", "", ""},
    {"Mohammed Shaikh", "", "", "", ""},
};

const char *firstNames[] = {"Amit", "Neha", "Rahul", "Pooja", "Suresh", "Kavita", "Vikram", "Anjali"};
const char *surnames[] = {"Patil", "Jadhav", "Pawar", "Shinde", "More", "Gaikwad"};

std::optional<std::string> textOrNone(const char *text)
{
    return *text ? std::optional<std::string>(text) : std::nullopt;
}

} // namespace

CustomerBook CustomerBook::demo()
{
    CustomerBook book;
    int number = 1;
    for (const SeedCustomer &seed : regulars) {
        book.customers.push_back({"cus_" + std::to_string(number++), seed.name, textOrNone(seed.phone),
                                  textOrNone(seed.email), textOrNone(seed.gstin), textOrNone(seed.address)});
    }
    // 48 walk-in regulars: every first name with every surname; every third has an e-mail.
    int index = 0;
    for (const char *first : firstNames) {
        for (const char *last : surnames) {
            char phone[16];
            std::snprintf(phone, sizeof phone, "98%08d", 22100000 + index * 137);
            Customer c{"cus_" + std::to_string(number++), std::string(first) + " " + last, std::string(phone),
                       std::nullopt, std::nullopt, std::nullopt};
            if (index % 3 == 0)
                c.email = toLowerAscii(std::string(first) + "." + last) + "@gmail.com";
            book.customers.push_back(std::move(c));
            ++index;
        }
    }
    return book;
}

} // namespace devbackend
