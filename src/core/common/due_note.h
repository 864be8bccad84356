#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <string_view>

// A note on a document: a credit note on a bill (its own return's, or store credit from another
// applied to it), a debit note on a purchase. Its number, when it was raised or applied, what it
// is worth on the document and how that was settled: taken off the document's due, paid back as
// money, and the rest left as the party's credit. So the document's total less what its notes
// took off the due and what was paid is its due.
struct DueNote {
    QString number;
    QDateTime appliedAt; // UTC
    double amount = 0;
    double dueReduction = 0;
    double refundedAmount = 0;
    double creditAmount = 0;

    // How one kind of document words its notes.
    struct Words {
        QString note;   // "Credit note", "Debit note"
        QString credit; // what the note's credit is called: "kept as store credit"
    };
    // A bill's credit notes; a purchase's debit notes.
    static Words creditNoteWords();
    static Words debitNoteWords();

    // numberKey names the note's number ("creditNoteNumber", "debitNoteNumber"); "appliedAt",
    // "amount", "dueReduction", "refundedAmount" and "creditAmount" are all required.
    static DueNote fromJson(const Json &json, std::string_view numberKey);
    // The array under listKey, each element read as above; none when the key is missing or null.
    static QList<DueNote> listFromJson(const Json &json, std::string_view listKey, std::string_view numberKey);
    // What the notes took off the due, added in paise.
    static double dueReductionOf(const QList<DueNote> &notes);

    // How the note was settled: "off the due", "refunded", the credit's words, or each part with
    // its amount when it was settled several ways ("₹18.00 off the due, ₹100.00 refunded").
    QString settlementText(const Words &words) const;
};
