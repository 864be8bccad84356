#include "core/suppliers/supplier_models.h"

#include "core/common/json_date_time.h"

SupplierLedgerEntry SupplierLedgerEntry::fromJson(const Json &json)
{
    SupplierLedgerEntry entry;
    entry.date = jsonDateTime(json, "date");
    entry.type = jsonString(json, "type");
    entry.description = jsonString(json, "description");
    entry.debit = jsonDouble(json, "debit");
    entry.credit = jsonDouble(json, "credit");
    entry.balance = jsonDouble(json, "balance");
    entry.purchaseId = jsonOptionalString(json, "purchaseId");
    return entry;
}

SupplierLedger SupplierLedger::fromJson(const Json &json)
{
    SupplierLedger ledger;
    ledger.supplier = Supplier::fromJson(jsonObject(json, "supplier"));
    ledger.totalPurchased = jsonDouble(json, "totalPurchased");
    ledger.totalPaid = jsonDouble(json, "totalPaid");
    ledger.totalDue = jsonDouble(json, "totalDue");
    const Json &entries = jsonArray(json, "entries");
    ledger.entries.reserve(static_cast<qsizetype>(entries.size()));
    for (const Json &entry : entries)
        ledger.entries.append(SupplierLedgerEntry::fromJson(entry));
    return ledger;
}
