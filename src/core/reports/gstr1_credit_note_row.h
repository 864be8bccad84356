#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A credit note to a registered customer issued in the period that the return files (CDNR), at
// one rate: a note whose lines span several rates gives a row per rate under the same number,
// each with the whole note's value, as an invoice does in B2B.
struct Gstr1CreditNoteRow {
    QString id; // held only
    QString creditNoteNumber;
    QDateTime issuedAt;
    QString customerName;
    std::optional<QString> customerGstin; // none for a customer without one (null or missing)
    QString originalInvoiceNumber;
    double ratePercent = 0;
    double taxableAmount = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double cessAmount = 0;
    double amount = 0; // the whole note's value, the same on each of its rows

    // Every other key is required and none may be null; TypeError or FormatError otherwise.
    static Gstr1CreditNoteRow fromJson(const Json &json);
};
