#pragma once

#include "dev_backend/purchases/purchase_book.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace devbackend {

// Why an order cannot be converted or deleted as it stands; the route answers 409 with it.
class PurchaseOrderConflict : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One store's purchase orders, kept in the shape the "/purchase-orders" family sends: priced
// like purchases, dated when made, never paid and moving no stock until converted. Converting
// files a purchase in the purchase book, which then moves the stock and prices and gives the
// supplier's ledger its line.
struct PurchaseOrderBook {
    std::vector<Json> orders; // in the order made

    long nextId = 1;

    Json *find(const std::string &id);

    // The order a creation body describes, dated now and filed. Raises PurchaseRefused.
    Json &create(const Json &body, PurchaseBook &purchases, const PurchaseReach &reach, const std::string &now);
    // Makes a purchase of a pending order, referenced from the purchase book's sequence, dated
    // now and unpaid; returns it. Raises PurchaseOrderConflict for an order converted already and
    // PurchaseRefused when its lines no longer pass (a product deleted since).
    Json &convert(Json &order, PurchaseBook &purchases, const PurchaseReach &reach, const std::string &now);

    // Seven orders of the demo shop: five pending (one all IGST), and two converted into seeded
    // purchases.
    static PurchaseOrderBook demo(PurchaseBook &purchases, const PurchaseReach &reach);
};

} // namespace devbackend
