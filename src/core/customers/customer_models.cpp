#include "core/customers/customer_models.h"

#include "core/api/json.h"
#include "core/common/json_date_time.h"

PartyLedgerEntry PartyLedgerEntry::fromJson(const Json &json)
{
    PartyLedgerEntry entry;
    entry.date = jsonDateTime(json, "date");
    entry.type = jsonString(json, "type");
    entry.description = jsonString(json, "description");
    entry.debit = jsonDouble(json, "debit");
    entry.credit = jsonDouble(json, "credit");
    entry.balance = jsonDouble(json, "balance");
    entry.billId = jsonOptionalString(json, "billId");
    entry.remainingDue = jsonOptionalDouble(json, "remainingDue");
    return entry;
}

PartyLedger PartyLedger::fromJson(const Json &json)
{
    PartyLedger ledger;
    ledger.customer = Customer::fromJson(jsonObject(json, "customer"));
    ledger.totalBilled = jsonDouble(json, "totalBilled");
    ledger.totalDue = jsonDouble(json, "totalDue");
    ledger.totalPaid = jsonDouble(json, "totalPaid");
    ledger.entries = listOf<PartyLedgerEntry>(jsonArray(json, "entries"));
    return ledger;
}
