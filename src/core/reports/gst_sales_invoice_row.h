#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One sales bill of the GST report's period (rupees).
struct GstSalesInvoiceRow {
    QString id; // the bill's, for opening its invoice
    QString invoiceNumber;
    std::optional<QString> customerName; // none for a walk-in sale
    QDateTime billDate;
    double taxableAmount = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double taxAmount = 0;
    double cessAmount = 0;
    double grandTotal = 0;

    // Every key but the customer is required; TypeError or FormatError otherwise.
    static GstSalesInvoiceRow fromJson(const Json &json);
};
