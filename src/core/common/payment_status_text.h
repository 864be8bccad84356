#pragma once

#include <QString>

// The words of a bill's or a purchase's payment status, one rule for both: "Paid", "Partially
// paid" or "Unpaid" by the back-end's status ("PAID", "PARTIAL", anything else). Nothing was paid
// on a document whose due only notes lowered: it reads "Credited", or "Partly credited" while
// something is still due.
QString paymentStatusText(const QString &status, double paidAmount, double notesDueReduction);
