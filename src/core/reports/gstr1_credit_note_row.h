#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A credit note issued in the period that the return files, at one rate: a note whose lines span
// several rates gives a row per rate under the same number, as an invoice does in B2B. Notes to
// customers with a GSTIN are filed apart (CDNR) from the others (CDNUR).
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
    double amount = 0; // the value of the row: its taxable value and tax

    // Every other key is required and none may be null; TypeError or FormatError otherwise.
    static Gstr1CreditNoteRow fromJson(const Json &json);
};
