#pragma once

#include <QString>

#include <optional>

// The one place where numbers become display text and amount fields become numbers.
//
// Rounding is half away from zero on the decimal a person reads: the shortest text that reads
// back as the same double (1.005 rounds to 1.01, although its binary value lies just below the
// tie). A value that rounds to zero never keeps its minus sign. A non-finite value, which no
// record should carry, shows as "—" in every form.

// value with exactly `decimals` decimals (0 gives no point): 2.675 → "2.68", -0.004 → "0.00".
QString formatDecimal(double value, int decimals);

// Money: "₹", then the minus sign when negative, then two decimals; no thousands separators.
// -5 → "₹-5.00".
QString formatMoney(double value);

// The sign of money as shown with two decimals: -1, 0 or 1; -0.004 shows as "0.00" and gives 0.
int shownMoneySign(double value);

// The short chart amount: from 100,000 in lakhs with one decimal ("1.0L", "123.5L"), from 1,000
// in thousands with one decimal ("1.2K", "100.0K"), otherwise whole ("999"); negative values are
// always whole ("-5000").
QString formatCompactAmount(double value);

// A percentage rate in its own digits, trailing zeros trimmed: "2.5%", "0.125%", "18%". At most
// four decimals are kept (rounded), so that a sum of rates never shows the binary noise of a
// double ("0.3%", not "0.30000000000000004%").
QString formatRate(double percent);
// The same rate without the sign, for columns whose header carries it: "2.5", "0.125", "18".
QString formatBareRate(double percent);

// A GST head's net: a credit carried forward to the next period when it is below zero once
// rounded to paise (-0.004 is payable, so "0.00 (to carry forward)" never appears). Spare input
// tax credit is carried forward, not refunded.
bool isCarriedForwardNet(double netPayable);
// Which way the net goes, the words every screen and document uses: "payable" or "to carry
// forward".
QString netPayableDirection(double netPayable);
// The net's magnitude and its direction: "₹150.00 (to carry forward)", "₹0.00 (payable)".
QString formatNetPayable(double netPayable);
// The same without the rupee sign, for PDFs: "150.00 (to carry forward)".
QString formatBareNetPayable(double netPayable);

// A quantity with two decimals: "2.00".
QString formatQuantity(double value);

// The shortest text that reads back as the same number, with ".0" for whole numbers: 2 → "2.0",
// 2.5 → "2.5", 0.1 → "0.1". For quantities and percentages in editable fields and labels.
QString formatShortestDecimal(double value);

// The product card's stock: whole numbers without decimals ("12"), others with two ("2.50").
QString formatStockQuantity(double value);

// An amount field's text: surrounding white space trimmed, then an optional "-", ASCII digits
// and at most one "." with at least one digit ("12.", ".5", "-3"). Group separators, exponents,
// a "+" sign, other scripts' digits and anything that is not finite are refused. Empty and
// refused texts both give none; a negative zero reads as 0.
std::optional<double> parseDecimal(const QString &text);
