#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>

// A sale to a registered customer at one GST rate: an invoice whose lines carry several rates
// gives one row per rate (rupees).
struct Gstr1B2bRow {
    QString billId; // held only: the row opens nothing
    QString invoiceNumber;
    QDateTime billDate;
    QString customerName;
    QString customerGstin;
    double ratePercent = 0;
    double taxableAmount = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double cessAmount = 0;
    double invoiceValue = 0; // the whole invoice's value, the same on each of its rate rows

    // Every key is required and none may be null; TypeError or FormatError otherwise.
    static Gstr1B2bRow fromJson(const Json &json);
};
