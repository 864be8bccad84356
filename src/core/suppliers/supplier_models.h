#pragma once

#include "core/api/json.h"
#include "core/parties/party_models.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The suppliers family's records are the shared party records.
using Supplier = Party;
using SupplierInput = PartyInput;
using SupplierPage = PartyPage;

// One line of a supplier's statement; every figure is the back-end's.
struct SupplierLedgerEntry {
    QDateTime date; // UTC
    QString type;   // "PURCHASE", goods sent back ("RETURN", "DEBIT_NOTE") or a payment: see StatementLine::kindOf
    QString description;
    double debit = 0;
    double credit = 0;
    double balance = 0; // the running balance after the line
    std::optional<QString> purchaseId;

    static SupplierLedgerEntry fromJson(const Json &json);
    bool operator==(const SupplierLedgerEntry &) const = default;
};

// A supplier's statement: totals and entries in reply order.
struct SupplierLedger {
    Supplier supplier;
    double totalPurchased = 0;
    double totalPaid = 0;
    double totalDue = 0;
    QList<SupplierLedgerEntry> entries;

    static SupplierLedger fromJson(const Json &json);
};
