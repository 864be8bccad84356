#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One purchase entry of the GST report's period (rupees). Purchases carry no cess.
struct GstPurchaseRow {
    QString id; // the purchase's, for opening its page
    std::optional<QString> referenceNumber; // the supplier's bill number, when the entry has one
    QString supplierName;
    QDateTime purchaseDate;
    double taxableAmount = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double taxAmount = 0;
    double grandTotal = 0;

    // Every key but the reference is required; TypeError or FormatError otherwise.
    static GstPurchaseRow fromJson(const Json &json);
};
