#include "dev_backend/store_data/store_snapshot.h"

#include "dev_backend/server/route_call.h"

#include <algorithm>
#include <optional>

// An absent value is written as null and null is read back as absent.
template <typename T>
struct nlohmann::adl_serializer<std::optional<T>> {
    template <typename BasicJson>
    static void to_json(BasicJson &json, const std::optional<T> &value)
    {
        if (value)
            json = *value;
        else
            json = nullptr;
    }

    template <typename BasicJson>
    static void from_json(const BasicJson &json, std::optional<T> &value)
    {
        if (json.is_null())
            value.reset();
        else
            value = json.template get<T>();
    }
};

// nlohmann's own type macro of this version writes only its unordered json; the records the books
// keep are ordered, so the conversions are spelled for Json.
#define BACKUP_MEMBERS(Type, ...)                                                                                      \
    static void to_json(Json &nlohmann_json_j, const Type &nlohmann_json_t)                                            \
    {                                                                                                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                                       \
    }                                                                                                                  \
    static void from_json(const Json &nlohmann_json_j, Type &nlohmann_json_t)                                          \
    {                                                                                                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM, __VA_ARGS__))                                     \
    }

namespace devbackend {

BACKUP_MEMBERS(PartyRecord, id, name, phone, email, gstin, address)

BACKUP_MEMBERS(CatalogStore::Barcode, id, value)
BACKUP_MEMBERS(CatalogStore::Product, id, name, sku, hsnSacCode, categoryId, unitId, taxGroupId,
                                   barcode, purchasePrice, sellingPrice, stockQty, lowStockThreshold, isActive)
BACKUP_MEMBERS(CatalogStore::LedgerEntry, id, productId, change, resultingQty, reason, note,
                                   createdAt)
BACKUP_MEMBERS(CatalogStore::Unit, id, name)
BACKUP_MEMBERS(CatalogStore::Category, id, name, parentId)
BACKUP_MEMBERS(CatalogStore::StoredBarcode, id, value, productId, createdAt)
BACKUP_MEMBERS(CatalogStore::TaxGroup, id, name, cessRate)
BACKUP_MEMBERS(CatalogStore::TaxRule, id, scope, categoryId, productId, taxGroupId, name,
                                   cgstPercent, sgstPercent, igstPercent)
BACKUP_MEMBERS(CatalogStore, products, ledger, units, categories, taxGroups, taxRules, barcodes)

BACKUP_MEMBERS(CustomerBook::CreditNote, id, creditNoteNumber, customerId, amount,
                                   remainingAmount, createdAt)
BACKUP_MEMBERS(CustomerBook, customers, creditNotes, nextCreditNote)
BACKUP_MEMBERS(SupplierBook, suppliers)

BACKUP_MEMBERS(PartyPaymentBook::Payment, id, direction, accountId, customerId, supplierId,
                                   partyName, amount, note, paymentDate)
BACKUP_MEMBERS(PartyPaymentBook, payments)

BACKUP_MEMBERS(AccountBook::Account, id, name, type, bankName, accountHolderName, ifsc, branch,
                                   balance)
BACKUP_MEMBERS(AccountBook::Movement, id, accountId, amount, resultingBalance, type, note,
                                   createdAt, documentId)
BACKUP_MEMBERS(AccountBook, accounts, movements)

BACKUP_MEMBERS(ExpenseBook::Category, id, name)
BACKUP_MEMBERS(ExpenseBook::Expense, id, categoryId, accountId, amount, expenseDate, note)
BACKUP_MEMBERS(ExpenseBook, categories, expenses)

// The bill book's customer list is not its own: DemoStore::billsOf points it at the store's.
BACKUP_MEMBERS(BillStore::Document, family, sequence, updatedAt, record)
BACKUP_MEMBERS(BillStore::CreditApplication, billId, creditNoteId, amount, appliedAt)
BACKUP_MEMBERS(BillStore, documents, creditApplications, nextSequence, nextId)

BACKUP_MEMBERS(PurchaseBook, purchases, nextId, nextReferenceNumber)
BACKUP_MEMBERS(PurchaseOrderBook, orders, nextId)
BACKUP_MEMBERS(ChallanBook, challans, nextSequence, nextId)
BACKUP_MEMBERS(PurchaseReturnBook, returns, nextId, nextDebitNote)
BACKUP_MEMBERS(ReturnBook::Return, record, customerId)
BACKUP_MEMBERS(ReturnBook, returns, nextId)

BACKUP_MEMBERS(StoreSnapshot, organizationId, organization, catalog, customers, suppliers,
                                   payments, accounts, expenses, bills, purchases, purchaseOrders, challans,
                                   purchaseReturns, returns)

StoreSnapshot StoreSnapshot::of(RouteCall &call)
{
    return StoreSnapshot{call.organizationId(), call.organization(), call.catalog(),
                         call.customers(),     call.suppliers(),    call.payments(),
                         call.accounts(),      call.expenses(),     call.bills(),
                         call.purchases(),     call.purchaseOrders(), call.challans(),
                         call.purchaseReturns(), call.returns()};
}

void StoreSnapshot::applyTo(RouteCall &call) const
{
    call.organization() = organization;
    call.catalog() = catalog;
    call.customers() = customers;
    call.suppliers() = suppliers;
    call.payments() = payments;
    call.accounts() = accounts;
    call.expenses() = expenses;
    call.bills() = bills;
    call.purchases() = purchases;
    call.purchaseOrders() = purchaseOrders;
    call.challans() = challans;
    call.purchaseReturns() = purchaseReturns;
    call.returns() = returns;
}

void StoreSnapshot::keepCountersAhead(RouteCall &call)
{
    const auto ahead = [](long &restored, long live) { restored = std::max(restored, live); };
    const BillStore &liveBills = call.bills();
    bills.keepIssuedOf(liveBills);
    const Json &liveOrganization = call.organization();
    if (liveOrganization["invoicePrefix"].is_string()) {
        const std::string prefix = liveOrganization["invoicePrefix"].get<std::string>();
        ahead(bills.issuedUpTo[toLowerAscii(prefix)], liveBills.highestIssued(prefix));
    }
    const std::string prefix = organization["invoicePrefix"].get<std::string>();
    organization["nextInvoiceSequence"] =
        std::max(organization["nextInvoiceSequence"].get<long>(), bills.highestIssued(prefix) + 1);
    for (const auto &[family, next] : liveBills.nextSequence)
        ahead(bills.nextSequence[family], next);
    ahead(bills.nextId, liveBills.nextId);
    ahead(customers.nextCreditNote, call.customers().nextCreditNote);
    ahead(purchases.nextId, call.purchases().nextId);
    ahead(purchases.nextReferenceNumber, call.purchases().nextReferenceNumber);
    ahead(purchaseOrders.nextId, call.purchaseOrders().nextId);
    ahead(challans.nextSequence, call.challans().nextSequence);
    ahead(challans.nextId, call.challans().nextId);
    ahead(purchaseReturns.nextId, call.purchaseReturns().nextId);
    ahead(purchaseReturns.nextDebitNote, call.purchaseReturns().nextDebitNote);
    ahead(returns.nextId, call.returns().nextId);
}

Json StoreSnapshot::toJson() const
{
    return *this;
}

StoreSnapshot StoreSnapshot::fromJson(const Json &json)
{
    return json.get<StoreSnapshot>();
}

} // namespace devbackend
