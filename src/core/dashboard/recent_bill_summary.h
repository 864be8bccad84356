#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One of the latest bills as the dashboard lists it.
struct RecentBillSummary {
    QString id;
    QString invoiceNumber;
    std::optional<QString> customerName; // none for a walk-in sale
    double grandTotal = 0;
    double dueAmount = 0;
    QString paymentStatus; // as sent: "PAID", "PARTIAL" or any other word
    QDateTime billDate;    // UTC

    // A missing or null customerName reads as none; every other key is required. TypeError for
    // a missing key or a value of another type, FormatError for a billDate that is no instant.
    static RecentBillSummary fromJson(const Json &json);
};
