#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The bills of a period that the GST reports leave out, those made "Without GST" or under reverse
// charge: how many, their value and their tax as the sales register counts it (none under
// reverse charge), so the reports can be matched with the register, and the tax the recipients
// of the reverse-charge bills pay themselves; each bill by name; and the period's credit notes
// that no return files, those on a bill left out and those past their time limit.
struct GstLeftOutBills {
    struct Bill {
        QString invoiceNumber;
        QDateTime billDate;
        std::optional<QString> customerName; // none for a walk-in
        bool reverseCharge = false; // else made "Without GST"
        double value = 0; // the bill's total, as the register counts it
    };
    struct CreditNote {
        QString creditNoteNumber;
        QDateTime issuedAt;
        QString customerName;
        QString originalInvoiceNumber;
        double amount = 0;
        bool late = false; // else its bill is left out
    };

    qint64 count = 0;
    double taxableValue = 0;
    double taxAmount = 0;
    double reverseChargeTax = 0; // 0 from a back-end that does not say
    // Empty from a back-end that does not name them.
    QList<Bill> bills;
    QList<CreditNote> creditNotes;

    // Nothing when the reply has no "leftOutBills" member.
    static std::optional<GstLeftOutBills> fromReply(const Json &reply);
    // The sentence a report shows about them, its amounts written by money: "₹" amounts on
    // screen, bare ones on paper.
    QString text(const std::function<QString(double)> &money) const;

    // The table that names them under the sentence: its headers, and a row per bill, then per
    // credit note, dated in India.
    static QStringList documentHeaders();
    QList<QStringList> documentRows(const std::function<QString(double)> &money) const;
};
