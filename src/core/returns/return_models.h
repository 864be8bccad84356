#pragma once

#include "core/api/json.h"
#include "core/returns/credit_note_result.h"
#include "core/returns/recorded_return.h"
#include "core/returns/returned_line.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Goods a customer brings back against a bill. The replies raise TypeError for a missing
// required member or one of the wrong type and FormatError for a date that does not parse.

// One returned line of a new return: the bill line and how much of it came back.
struct ReturnItemInput {
    QString billItemId;
    double quantity = 0;

    Json toJson() const;
};

// The body of a new return. "accountId" goes only with "ACCOUNT", and only when set.
struct CreateReturnInput {
    QString billId;
    QString reason; // trimmed by the caller
    QString refundMethod; // "ACCOUNT" or "CREDIT_NOTE"
    std::optional<QString> accountId;
    QList<ReturnItemInput> items;

    Json toJson() const;
};

// One returned line as recorded.
struct ReturnItemResult : ReturnedLine {
    QString billItemId;

    static ReturnItemResult fromJson(const Json &json);
};

// A recorded sale return, from creation and in the list.
struct ReturnResult : RecordedReturn {
    QString billId;
    QString invoiceNumber;
    std::optional<QString> customerName; // none for a walk-in bill
    QList<ReturnItemResult> items;
    std::optional<CreditNoteResult> creditNote; // store credit issued, when there was any
    // The credit note every return is, refunded or credited, as the back-end numbers it; the
    // store credit's number when the reply does not say.
    std::optional<QString> creditNoteNumber;

    static ReturnResult fromJson(const Json &json);
};
