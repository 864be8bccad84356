#pragma once

#include "core/api/json.h"

#include <QString>

// Store credit issued by a sale return, as a customer's credit-note list carries it too.
struct CreditNoteResult {
    QString id;
    QString creditNoteNumber;
    double remainingAmount = 0;

    // Every member is required with its type (customerId, amount and createdAt too, although
    // they are not kept); TypeError otherwise.
    static CreditNoteResult fromJson(const Json &json);
    bool operator==(const CreditNoteResult &) const = default;
};
