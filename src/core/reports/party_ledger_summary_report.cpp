#include "core/reports/party_ledger_summary_report.h"

PartyLedgerSummaryReport PartyLedgerSummaryReport::fromJson(const Json &json)
{
    PartyLedgerSummaryReport report;
    report.partyType = jsonString(json, "partyType");
    report.rows = listOf<PartyLedgerSummaryRow>(jsonArray(json, "rows"));
    report.partyCount = jsonInt(json, "partyCount");
    report.totalBilled = jsonDouble(json, "totalBilled");
    report.totalPaid = jsonDouble(json, "totalPaid");
    report.totalDue = jsonDouble(json, "totalDue");
    return report;
}
