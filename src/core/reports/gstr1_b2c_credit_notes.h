#pragma once

#include "core/api/json.h"

#include <QString>
#include <QStringList>

#include <functional>

// The credit notes to customers without a GSTIN that GSTR-1 takes off its B2C rows, since small
// B2C supplies are filed net of their returns: how many, their numbers, and what they took off
// (rupees), each line off the row of the rate and kind of supply it was billed at. They are not
// filed again as notes; the notes to registered customers are (CDNR).
struct Gstr1B2cCreditNotes {
    qint64 count = 0;
    QStringList creditNoteNumbers;
    double taxableAmount = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double cessAmount = 0;
    double totalValue = 0;

    // Every key is required; TypeError for a missing key or a value of another type.
    static Gstr1B2cCreditNotes fromJson(const Json &json);

    // How the B2C rows were netted, as the screen and the PDF say it over the B2C table; money
    // writes the amounts ("₹" on screen, bare on paper), and rowBelowZero adds that a row the
    // notes exceed reads below zero.
    QString text(const std::function<QString(double)> &money, bool rowBelowZero) const;
};
