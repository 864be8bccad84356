#include "core/reports/party_ledger_summary_row.h"

PartyLedgerSummaryRow PartyLedgerSummaryRow::fromJson(const Json &json)
{
    PartyLedgerSummaryRow row;
    row.id = jsonString(json, "id");
    row.name = jsonString(json, "name");
    row.phone = jsonOptionalString(json, "phone");
    row.totalBilled = jsonDouble(json, "totalBilled");
    row.totalPaid = jsonDouble(json, "totalPaid");
    row.totalDue = jsonDouble(json, "totalDue");
    return row;
}
