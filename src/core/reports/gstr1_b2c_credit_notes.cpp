/*
 * Reads the credit notes that were taken off the B2C rows and explains that netting in words. The
 * sentence takes its number of notes from count and the names from creditNoteNumbers, two separate
 * members of the reply. The caller supplies the money format and says whether a row fell below
 * zero.
 */
#include "core/reports/gstr1_b2c_credit_notes.h"

namespace {

// The numbers named in the sentence before the rest are counted: enough to find them, few
// enough to read.
constexpr qsizetype gstr1NamedNotes = 6;

} // namespace

Gstr1B2cCreditNotes Gstr1B2cCreditNotes::fromJson(const Json &json)
{
    Gstr1B2cCreditNotes notes;
    notes.count = jsonInt(json, "count");
    for (const Json &number : jsonArray(json, "creditNoteNumbers"))
        notes.creditNoteNumbers << jsonToString(number, "credit note number");
    notes.taxableAmount = jsonDouble(json, "taxableAmount");
    notes.cgstAmount = jsonDouble(json, "cgstAmount");
    notes.sgstAmount = jsonDouble(json, "sgstAmount");
    notes.igstAmount = jsonDouble(json, "igstAmount");
    notes.cessAmount = jsonDouble(json, "cessAmount");
    notes.totalValue = jsonDouble(json, "totalValue");
    return notes;
}

QString Gstr1B2cCreditNotes::text(const std::function<QString(double)> &money, bool rowBelowZero) const
{
    // Returns before the amounts and rowBelowZero are looked at, so neither affects the text when
    // there are no notes.
    if (count == 0) {
        return QStringLiteral("No credit note to a customer without a GSTIN in this period: the B2C rows are the "
                              "supplies as made. Credit notes to registered customers are filed in CDNR.");
    }
    // A list shorter than the limit comes back whole. With 8 numbers, six are named and "2 more"
    // follows; with exactly 6, nothing is added.
    QStringList named = creditNoteNumbers.mid(0, gstr1NamedNotes);
    if (creditNoteNumbers.size() > gstr1NamedNotes)
        named << QStringLiteral("%1 more").arg(creditNoteNumbers.size() - gstr1NamedNotes);
    QString text =
        QStringLiteral("The B2C rows are net of %1 to customers without a GSTIN (%2): %3 taxable value, CGST %4, SGST "
                       "%5, IGST %6 and cess %7 taken off the row of the rate and kind of supply each line was billed "
                       "at, as small B2C supplies are filed. They are not filed again as notes; credit notes to "
                       "registered customers are filed in CDNR. The summary counts the supplies before these notes.")
            .arg(count == 1 ? QStringLiteral("1 credit note") : QStringLiteral("%1 credit notes").arg(count),
                 named.join(QStringLiteral(", ")), money(taxableAmount), money(cgstAmount), money(sgstAmount),
                 money(igstAmount), money(cessAmount));
    if (rowBelowZero)
        text += QStringLiteral(" A row whose notes come to more than its supplies reads below zero.");
    return text;
}
