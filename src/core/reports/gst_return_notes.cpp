/*
 * Reads the credit and debit notes a return is net of and words them as one text. Credit::text
 * makes the sentence on sales, and GstReturnNotes::text joins it to the one on returned goods. A
 * count of 0 selects a sentence saying there were none, whatever the amounts hold.
 */
#include "core/reports/gst_return_notes.h"

namespace {

// The text for one is returned as it stands, while many must hold %1 for the number: 3 gives "3
// credit notes".
QString countedText(qint64 count, const QString &one, const QString &many)
{
    return count == 1 ? one : many.arg(count);
}

} // namespace

GstReturnNotes::Credit GstReturnNotes::Credit::fromJson(const Json &json)
{
    return Credit{.count = jsonInt(json, "count"),
                  .taxableValue = jsonDouble(json, "taxableValue"),
                  .nilRatedValue = jsonDouble(json, "nilRatedValue"),
                  .igstAmount = jsonDouble(json, "igstAmount"),
                  .cgstAmount = jsonDouble(json, "cgstAmount"),
                  .sgstAmount = jsonDouble(json, "sgstAmount"),
                  .cessAmount = jsonDouble(json, "cessAmount"),
                  .taxAmount = jsonDouble(json, "taxAmount")};
}

QString GstReturnNotes::Credit::text(const QString &supplies, const std::function<QString(double)> &money) const
{
    if (count == 0)
        return QStringLiteral("No credit note was issued on a bill with GST in this period.");
    // Empty when there is no nil-rated value, so that the %4 below vanishes and the comma follows
    // "taxable value" directly.
    const QString nilRated =
        nilRatedValue != 0 ? QStringLiteral(" and %1 of 0% lines").arg(money(nilRatedValue)) : QString();
    return QStringLiteral("%1 are net of the %2 issued in this period: %3 taxable value%4, %5 tax taken off.")
        .arg(supplies, countedText(count, QStringLiteral("1 credit note"), QStringLiteral("%1 credit notes")),
             money(taxableValue), nilRated, money(taxAmount));
}

std::optional<GstReturnNotes> GstReturnNotes::fromReply(const Json &reply)
{
    const Json *credit = jsonOptionalObject(reply, "creditNotes");
    const Json *debit = jsonOptionalObject(reply, "debitNotes");
    // With one object missing, its half keeps the default zeros and so reads as no notes of that
    // kind.
    if (!credit && !debit)
        return std::nullopt;
    GstReturnNotes notes;
    if (credit)
        notes.credit = Credit::fromJson(*credit);
    if (debit) {
        notes.debitCount = jsonInt(*debit, "count");
        // The count and the credit amounts sit side by side in the same object, so it is read
        // twice.
        notes.debit = GstReturnItc::fromJson(*debit);
    }
    return notes;
}

QString GstReturnNotes::text(const std::function<QString(double)> &money) const
{
    const QString itc = debitCount == 0
        ? QStringLiteral("No goods were returned to a supplier with a GSTIN in this period.")
        : QStringLiteral("The ITC is net of the %1 on goods returned to suppliers: %2 of credit taken back.")
              .arg(countedText(debitCount, QStringLiteral("1 debit note"), QStringLiteral("%1 debit notes")),
                   money(debit.totalItc));
    return credit.text(QStringLiteral("Outward supplies"), money) + QLatin1Char(' ') + itc;
}
