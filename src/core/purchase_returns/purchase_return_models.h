#pragma once

#include "core/api/json.h"
#include "core/purchase_returns/debit_note_result.h"
#include "core/returns/recorded_return.h"
#include "core/returns/returned_line.h"

#include <QList>
#include <QString>

#include <optional>

// Goods sent back to a supplier against a recorded purchase. The replies raise TypeError for a
// missing required member or one of the wrong type and FormatError for a date that does not
// parse.

// One returned line of a new return: the purchase line and how much of it goes back.
struct PurchaseReturnItemInput {
    QString purchaseItemId;
    double quantity = 0;

    Json toJson() const;
};

// The body of a new purchase return. "accountId" goes only with "ACCOUNT", and only when set.
struct CreatePurchaseReturnInput {
    QString purchaseId;
    QString reason; // trimmed by the caller
    QString refundMethod; // "ACCOUNT" or "DEBIT_NOTE"
    std::optional<QString> accountId;
    QList<PurchaseReturnItemInput> items; // in purchase-line order

    Json toJson() const;
};

// One returned line as recorded.
struct PurchaseReturnItemResult : ReturnedLine {
    QString purchaseItemId;

    static PurchaseReturnItemResult fromJson(const Json &json);
};

// A recorded purchase return, from creation and in the list.
struct PurchaseReturnResult : RecordedReturn {
    QString purchaseId;
    std::optional<QString> referenceNumber; // the supplier's, when the purchase has one
    QString supplierName;
    QList<PurchaseReturnItemResult> items;
    std::optional<DebitNoteResult> debitNote; // raised for "DEBIT_NOTE"
    // The debit note every return is, refunded or not, as the back-end numbers it; the raised
    // note's number when the reply does not say.
    std::optional<QString> debitNoteNumber;

    static PurchaseReturnResult fromJson(const Json &json);
};
