#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A payment received from a customer or made to a supplier outside any one bill or purchase.
// The reply's id, direction and accountId (strings) and customerId and supplierId (string or
// null) are checked but not kept.
struct PartyPayment {
    QString partyName; // as the back-end stores it
    double amount = 0;
    std::optional<QString> note;
    QDateTime paymentDate; // UTC

    // TypeError for a missing required member or a member of the wrong type.
    static PartyPayment fromJson(const Json &json);
    bool operator==(const PartyPayment &) const = default;
};

// One page of payments: the items sent and how many payments are recorded in all.
struct PartyPaymentPage {
    QList<PartyPayment> items;
    qint64 total = 0;

    // TypeError when any item fails or total is missing or not a JSON integer.
    static PartyPaymentPage fromJson(const Json &json);
};

// The body of a new payment.
struct CreatePartyPaymentInput {
    std::optional<QString> customerId = std::nullopt;
    std::optional<QString> supplierId = std::nullopt;
    std::optional<QString> partyName = std::nullopt;
    QString accountId;
    double amount = 0;
    std::optional<QString> note = std::nullopt;

    // Keys in the order above; no null, and no empty party name or note.
    Json toJson() const;
    bool operator==(const CreatePartyPaymentInput &) const = default;
};
