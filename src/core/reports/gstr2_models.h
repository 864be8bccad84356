#pragma once

#include "core/api/json.h"
#include "core/reports/gst_return_figures.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// GSTR-2's counts and totals of the period (rupees): the tax on every purchase entry, which is
// more than the credit it allows (tax paid to a supplier without a GSTIN is none), and the
// entries' value, each entry's once. The heads are required though nothing shows them. Purchases
// carry no cess.
struct Gstr2Summary {
    qint64 b2bEntryCount = 0;
    qint64 unregisteredEntryCount = 0;
    double taxableAmount = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double totalTax = 0; // named taxOnPurchasesLabel(): it is not the credit
    double totalValue = 0;

    // What every screen and document calls totalTax.
    static QString taxOnPurchasesLabel();

    // Counts must be JSON integers; TypeError otherwise, or for a missing key.
    static Gstr2Summary fromJson(const Json &json);
};

// A purchase from a registered supplier at one GST rate: a purchase whose lines carry several
// rates gives one row per rate (rupees).
struct Gstr2B2bRow {
    QString purchaseId; // held only: the row opens nothing
    std::optional<QString> referenceNumber; // none when the purchase has none; "" stays ""
    QDateTime purchaseDate;
    QString supplierName;
    QString supplierGstin;
    double ratePercent = 0;
    double taxableAmount = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double invoiceValue = 0; // the whole purchase's value, the same on each of its rate rows

    // Every key is required; only the reference may be null. TypeError or FormatError otherwise.
    static Gstr2B2bRow fromJson(const Json &json);
};

// The purchases from unregistered suppliers at one GST rate and of one kind of supply,
// consolidated (rupees).
struct Gstr2UnregisteredRow {
    bool isInterstate = false;
    double ratePercent = 0;
    qint64 entryCount = 0;
    double taxableAmount = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double totalValue = 0;

    // "isInterstate" must be a JSON boolean and "entryCount" a JSON integer; TypeError otherwise.
    static Gstr2UnregisteredRow fromJson(const Json &json);
};

// What was bought under one HSN/SAC code (the products' codes now, not when bought), in rupees.
struct Gstr2HsnRow {
    std::optional<QString> hsnSacCode; // none for products without a code; "" stays ""
    std::optional<QString> unit; // none for products without one
    double ratePercent = 0;
    double totalQuantity = 0;
    double taxableAmount = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double totalTax = 0;
    double totalValue = 0;

    // Every key is required; only the code and the unit may be null.
    static Gstr2HsnRow fromJson(const Json &json);
};

// GSTR-2 of a period, the purchase-side reference: purchases from registered suppliers per
// purchase and rate, the others consolidated, the HSN/SAC summary of what was bought, the totals,
// and beside them the ITC that GSTR-3B claims of these purchases. Every figure is the back-end's.
struct Gstr2Report {
    QDateTime from;
    QDateTime to;
    QList<Gstr2B2bRow> b2b;
    QList<Gstr2UnregisteredRow> unregistered;
    QList<Gstr2HsnRow> hsnSac;
    Gstr2Summary summary;
    GstReturnItc eligibleItc;

    // Every key is required; TypeError or FormatError for a reply of another shape.
    static Gstr2Report fromJson(const Json &json);
};
