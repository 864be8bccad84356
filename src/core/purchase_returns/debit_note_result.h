#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>

// The debit note raised on a supplier by a purchase return.
struct DebitNoteResult {
    QString id;
    QString debitNoteNumber;
    double amount = 0;
    QDateTime createdAt; // UTC

    // Every member is required with its type; TypeError otherwise, FormatError for a date that
    // does not parse.
    static DebitNoteResult fromJson(const Json &json);
};
