#pragma once

#include "core/api/json.h"
#include "core/parties/party_models.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The customers family's records are the shared party records.
using Customer = Party;
using CustomerInput = PartyInput;
using CustomerPage = PartyPage;

// One line of a customer's statement; every figure is the back-end's.
struct PartyLedgerEntry {
    QDateTime date; // UTC
    QString type;   // "INVOICE" marks a bill; anything else is in the customer's favour
    QString description;
    double debit = 0;
    double credit = 0;
    double balance = 0; // the running balance after the line
    std::optional<QString> billId;
    std::optional<double> remainingDue;

    static PartyLedgerEntry fromJson(const Json &json);
    bool isInvoice() const { return type == QLatin1String("INVOICE"); }
    bool operator==(const PartyLedgerEntry &) const = default;
};

// A customer's statement: totals and entries in reply order.
struct PartyLedger {
    Customer customer;
    double totalBilled = 0;
    double totalDue = 0;
    double totalPaid = 0;
    QList<PartyLedgerEntry> entries;

    static PartyLedger fromJson(const Json &json);
};
