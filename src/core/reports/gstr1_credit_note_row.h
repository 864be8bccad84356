#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>

// A credit note issued in the period, listed for reference: it carries no tax breakdown.
struct Gstr1CreditNoteRow {
    QString id; // held only
    QString creditNoteNumber;
    QDateTime issuedAt;
    QString customerName;
    QString originalInvoiceNumber;
    double amount = 0;

    // Every key is required and none may be null; TypeError or FormatError otherwise.
    static Gstr1CreditNoteRow fromJson(const Json &json);
};
