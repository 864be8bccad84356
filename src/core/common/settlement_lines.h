#pragma once

#include "core/common/due_note.h"

#include <QList>
#include <QString>

// One line between a document's grand total and its due: a note, the payments, or what the notes
// paid back or left as credit.
struct SettlementLine {
    QString label;  // "Credit note CN-0005", "Paid", "Refunded", "Kept as store credit"
    QString detail; // a note's day and how it was settled: "12/12/2025: refunded"; empty for others
    double amount = 0;

    // The label and the detail on one line: "Credit note CN-0005, 12/12/2025: refunded".
    QString text() const;
};

// The lines a bill's or a purchase's page and PDF show between its grand total and its due, one
// list for both: every note with what it is worth on the document and how it was settled, then
// what was paid, then (below zero, as they take back from what was paid) what the notes paid back
// and what they left as the party's credit, each only when there is any. So the grand total less
// the notes, less what was paid with these lines, is the due.
QList<SettlementLine> settlementLines(const QList<DueNote> &notes, const DueNote::Words &words, double paid);
