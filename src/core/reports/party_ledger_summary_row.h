#pragma once

#include "core/api/json.h"

#include <QString>

#include <optional>

// One customer's or supplier's totals of all time; id opens the party's own ledger. For a
// supplier, totalBilled is what was bought from it.
struct PartyLedgerSummaryRow {
    QString id;
    QString name;
    std::optional<QString> phone;
    double totalBilled = 0;
    double totalPaid = 0;
    double totalDue = 0;

    // Every key but "phone" is required; TypeError for a reply of another shape.
    static PartyLedgerSummaryRow fromJson(const Json &json);
};
