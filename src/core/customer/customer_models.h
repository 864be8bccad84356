#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A customer as the back-end sends it. Search hits and the party ledger report make one from an
// id and a name alone. Other members of the JSON are ignored.
struct Customer {
    QString id;
    QString name;
    std::optional<QString> phone = std::nullopt;
    std::optional<QString> email = std::nullopt;
    std::optional<QString> gstin = std::nullopt;
    std::optional<QString> address = std::nullopt;

    // TypeError for a missing id or name, or a member of the wrong type.
    static Customer fromJson(const Json &json);
    bool operator==(const Customer &) const = default;
};

// The body of customer creation and update; SupplierInput writes itself with the same rules.
struct CustomerInput {
    QString name;
    std::optional<QString> phone = std::nullopt;
    std::optional<QString> email = std::nullopt;
    std::optional<QString> gstin = std::nullopt;
    std::optional<QString> address = std::nullopt;

    // "name" first, as given; then phone, email, gstin and address only when present and not
    // empty. Nothing is trimmed here: callers trim.
    Json toJson() const;
    bool operator==(const CustomerInput &) const = default;
};

// One page of the customer list: the items sent and how many customers match in all.
struct CustomerPage {
    QList<Customer> items;
    qint64 total = 0;

    // TypeError when an item fails or total is missing or not a JSON integer.
    static CustomerPage fromJson(const Json &json);
};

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
