#pragma once

#include "core/reports/party_ledger_summary_row.h"

#include <QList>
#include <QString>

// Every customer's or every supplier's totals of all time ("CUSTOMER" or "SUPPLIER" in
// partyType), one row each, with the back-end's count and sums.
struct PartyLedgerSummaryReport {
    QString partyType;
    QList<PartyLedgerSummaryRow> rows;
    qint64 partyCount = 0;
    double totalBilled = 0;
    double totalPaid = 0;
    double totalDue = 0;

    // Every key is required and the count an integer; TypeError for a reply of another shape.
    static PartyLedgerSummaryReport fromJson(const Json &json);
};
