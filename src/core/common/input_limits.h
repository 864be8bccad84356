#pragma once

#include <QString>

#include <optional>

// What any form may send, the same limits the back-end holds to: a form refuses what lies
// outside them with the text of its problem (shown under the field) before anything is sent.
//
// | kind     | range                            | decimals |
// | amount   | above 0, at most 1,00,00,00,000  | 2        |
// | balance  | 0 or more, at most the same      | 2        |
// | quantity | above 0, at most 10,00,000       | 3        |
// | percent  | 0 to 100                         | any      |
//
// Names take at most 200 characters on one line (no tab or line break), notes and reasons 1,000,
// documents 500 lines. Decimals are counted on the shortest text of the number, so 12.50 has one;
// more are refused, never rounded. No text may hold a character that cannot be seen yet changes
// what is stored or how it shows: control characters (C0 but tab and line breaks, DEL, C1),
// zero-width and other invisible characters (U+200B to U+200D, U+2028, U+2029, U+2060 to U+2064,
// U+FEFF) and text-direction marks (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069):
// "Amit\u200bGaikwad" looks like "Amit Gaikwad" and is another customer. The joiners U+200C and
// U+200D pass right after a letter of the Arabic or the Indic scripts, where they shape Urdu and
// Devanagari words ("क्‍ष"), and U+200D within an emoji sequence, as the back-end takes them.
namespace InputLimits {

inline constexpr double maxAmount = 1'000'000'000;
inline constexpr double maxQuantity = 1'000'000;
inline constexpr double maxPercent = 100;
inline constexpr int maxNameLength = 200;
inline constexpr int maxNoteLength = 1000;
inline constexpr int maxLines = 500;

enum class NumberKind { amount, balance, quantity, percent };
enum class TextKind { name, note };

// Why the number is refused ("Enter at most two decimals.", "Cannot exceed ₹1000000000.00.");
// none when it is within its kind's limits.
std::optional<QString> numberProblem(double value, NumberKind kind);

// Why the text is too long ("Enter at most 200 characters."), counting characters as a person
// does (a character outside the basic plane is one), holds a hidden character ("Remove the
// invisible character U+200B after \"Amit\".") or, for a name, runs over lines ("Remove the line
// break after \"Amit\": a name is one line."); none otherwise.
std::optional<QString> textProblem(const QString &text, TextKind kind);

// The same in the words of a form's error, after the field's label: "Notes: Enter at most 1000
// characters.".
std::optional<QString> textFieldProblem(const QString &field, const QString &text, TextKind kind);

// Refusal of a document with more than maxLines lines.
std::optional<QString> lineCountProblem(qsizetype lines);

// A line's GST rates as it would send them (absent: not sent): each from 0 to 100, CGST equal
// to SGST, and IGST never together with CGST or SGST (a rate of 0 does not count).
std::optional<QString> taxRatesProblem(std::optional<double> cgst, std::optional<double> sgst,
                                       std::optional<double> igst);

// A refused value and where it was typed.
struct FieldProblem {
    QString field;   // the field's label: "Qty", "Amount"
    QString problem; // "Enter at most three decimals."

    // "Qty: Enter at most three decimals."
    QString text() const;
    // For a field of a document's line: "\"Masala chai\", Qty: Enter at most three decimals."
    QString textForLine(const QString &lineName) const;
};

} // namespace InputLimits
