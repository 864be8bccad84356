#pragma once

#include <QDateTime>
#include <QString>

struct Bill;
struct BillItem;

// " @ CGST 2.5% + SGST 2.5%": the line's tax rates above zero, in CGST, SGST, IGST, cess order,
// each in its own digits; empty for an untaxed line.
QString billItemTaxLabel(const BillItem &item);

// What a line's amount is made of: "3.0 × ₹90.00", then its discount when it has one, so the row
// adds up to the line's amount: "3.0 × ₹90.00 − 10%" (or "− ₹27.00" for a discount sent without
// its percentage).
QString billItemRateText(const BillItem &item);

// The bill's moment in India: "05/03/2025 at 02:05 PM".
QString billDateTimeText(const QDateTime &instant);

// The bill's payment-status pill, by the rule bills and purchases share (paymentStatusText):
// "Paid", "Partially paid", "Unpaid", "Credited" or "Partly credited".
QString billStatusText(const Bill &bill);

// What is still due and what credit notes took off it: "Due ₹1730.74", "Due ₹1730.74, credit
// note ₹152.26" ("credit notes" for several); empty when nothing is due.
QString billDueText(const Bill &bill);

// Why a bill with returns offers no edit.
QString billWithReturnsText();
