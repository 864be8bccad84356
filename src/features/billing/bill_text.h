#pragma once

#include <QDateTime>
#include <QString>

struct BillItem;

// " @ CGST 2.5% + SGST 2.5%": the line's tax rates above zero, in CGST, SGST, IGST, cess order,
// each with up to two decimals; empty for an untaxed line.
QString billItemTaxLabel(const BillItem &item);

// The bill's moment in India: "05/03/2025 at 02:05 PM".
QString billDateTimeText(const QDateTime &instant);
