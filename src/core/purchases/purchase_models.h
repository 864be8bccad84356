#pragma once

#include "core/api/json.h"
#include "core/billing/bill_models.h"
#include "core/common/due_note.h"
#include "core/common/gst_figures.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// The records below raise TypeError for a missing required member or one of the wrong type
// (members read but not kept included), and FormatError for a date that does not parse.

// One line of a saved purchase, with the back-end's figures. Its GST holds the CGST, SGST and
// IGST rates and amounts and the value before tax, which travels as "lineTotal"; no cess.
struct PurchaseItemView : GstFigures {
    QString id;
    QString productId;
    QString productName;
    double quantity = 0;
    double purchaseRateAtPurchase = 0;

    static PurchaseItemView fromJson(const Json &json);
};

// A payment recorded against a purchase: the shape of a bill's.
using PurchasePayment = BillPayment;

// One saved purchase. Its GST holds the value before tax, which travels as "subtotal", and the
// CGST, SGST and IGST amounts; no cess.
struct Purchase : GstFigures {
    QString id;
    std::optional<QString> type;
    std::optional<QString> supplierId; // none when the supplier was typed, not picked
    QString supplierName;
    std::optional<QString> supplierPhone;
    std::optional<QString> supplierGstin;
    std::optional<QString> referenceNumber;
    QDateTime purchaseDate; // UTC
    double grandTotal = 0;
    double paidAmount = 0;
    double dueAmount = 0;
    std::optional<QString> paymentStatus;
    std::optional<QString> notes;
    std::optional<QString> convertedToPurchaseId;
    QList<PurchaseItemView> items;
    QList<PurchasePayment> payments;
    // Whether items were returned to the supplier: such a purchase can no longer be edited or
    // deleted. False when the reply does not say.
    bool hasReturns = false;
    // The debit notes that came off its due ("debitNotes", each with its "debitNoteNumber"),
    // oldest first; none when the reply has none.
    QList<DueNote> debitNotes;
    // The version the record was read at, sent back with an edit of it; none from a back-end
    // that sends none.
    std::optional<qint64> version = std::nullopt;

    static Purchase fromJson(const Json &json);
};

// One row of a purchases or purchase-orders list.
struct PurchaseListItem {
    QString id;
    std::optional<QString> supplierId;
    QString supplierName;
    std::optional<QString> supplierPhone;
    std::optional<QString> referenceNumber;
    QDateTime purchaseDate; // UTC
    double subtotal = 0;
    double grandTotal = 0;
    double paidAmount = 0;
    double dueAmount = 0;
    std::optional<QString> paymentStatus;
    std::optional<QString> convertedToPurchaseId; // a converted purchase order

    static PurchaseListItem fromJson(const Json &json);
    bool operator==(const PurchaseListItem &) const = default;
};

// One list reply and how many records match in all.
struct PurchasePage {
    QList<PurchaseListItem> items;
    qint64 total = 0;

    // total must be a JSON integer.
    static PurchasePage fromJson(const Json &json);
};

// The back-end's totals for an unsaved cart; its GST as a purchase's.
struct PurchasePreview : GstFigures {
    double grandTotal = 0;

    static PurchasePreview fromJson(const Json &json);
};

// An editable line of a purchase or purchase-order cart, changed in place by its controller.
// The estimates stand in for the back-end's figures until a preview arrives: each head's is not
// rounded, and the sums add them in paise.
struct PurchaseCartLine {
    QString productId;
    QString productName; // never sent
    double purchaseRate = 0;
    double cgstPercent = 0;
    double sgstPercent = 0;
    double igstPercent = 0;
    double quantity = 0;

    static PurchaseCartLine fromItem(const PurchaseItemView &item);

    double lineAmount() const { return purchaseRate * quantity; }
    double estimatedCgstAmount() const { return lineAmount() * (cgstPercent / 100); }
    double estimatedSgstAmount() const { return lineAmount() * (sgstPercent / 100); }
    double estimatedIgstAmount() const { return lineAmount() * (igstPercent / 100); }
    double estimatedGstAmount() const;
    double estimatedTotal() const;

    Json toJson() const;
    bool operator==(const PurchaseCartLine &) const = default;
};

// A payment made with a purchase: the body of a bill's.
using PurchasePaymentInput = PaymentInput;

// The body of a new purchase and the core of an edit. The date is an IST calendar day, sent as
// the instant it begins, or as keptPurchaseDate: an edit that leaves the day alone sends the
// instant it read, so the purchase keeps its time.
struct PurchaseInput {
    std::optional<QString> supplierId;
    QString supplierName;
    std::optional<QString> supplierPhone;
    std::optional<QString> supplierGstin;
    std::optional<QString> referenceNumber;
    QDate purchaseDate;
    std::optional<QDateTime> keptPurchaseDate;
    QList<PurchaseCartLine> items;
    QList<PurchasePaymentInput> payments;
    std::optional<QString> notes;

    Json toJson() const;
};

// The body of an edit: the input's keys, then the reason.
struct UpdatePurchaseInput {
    PurchaseInput input;
    QString reason;
    // The edit takes away the purchase's recorded payment: an empty payment list is sent as
    // "payments": [] in its place, where the back-end would otherwise keep what it has.
    bool removesPayments = false;

    Json toJson() const;
};

// The body of a new purchase order: no date, reference or payments.
struct PurchaseOrderInput {
    std::optional<QString> supplierId;
    QString supplierName;
    std::optional<QString> supplierPhone;
    std::optional<QString> supplierGstin;
    QList<PurchaseCartLine> items;
    std::optional<QString> notes;

    Json toJson() const;
};

Q_DECLARE_METATYPE(Purchase)
