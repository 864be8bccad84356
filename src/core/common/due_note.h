#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <string_view>

// A note that came off a document's due: a credit note on a bill, a debit note on a purchase. Its
// number, when it came off and how much, so that the document's total less its notes and what was
// paid is its due.
struct DueNote {
    QString number;
    QDateTime appliedAt; // UTC
    double amount = 0;

    // numberKey names the note's number ("creditNoteNumber", "debitNoteNumber"); the moment is
    // "appliedAt" and the amount "amount", all required.
    static DueNote fromJson(const Json &json, std::string_view numberKey);
    // The array under listKey, each element read as above; none when the key is missing or null.
    static QList<DueNote> listFromJson(const Json &json, std::string_view listKey, std::string_view numberKey);
    // The notes' amounts added in paise.
    static double totalOf(const QList<DueNote> &notes);
};
