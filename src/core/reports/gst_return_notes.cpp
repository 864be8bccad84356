#include "core/reports/gst_return_notes.h"

namespace {

QString countedText(qint64 count, const QString &one, const QString &many)
{
    return count == 1 ? one : many.arg(count);
}

} // namespace

std::optional<GstReturnNotes> GstReturnNotes::fromReply(const Json &reply)
{
    const Json *credit = jsonOptionalObject(reply, "creditNotes");
    const Json *debit = jsonOptionalObject(reply, "debitNotes");
    if (!credit && !debit)
        return std::nullopt;
    GstReturnNotes notes;
    if (credit) {
        notes.credit = Credit{.count = jsonInt(*credit, "count"),
                              .taxableValue = jsonDouble(*credit, "taxableValue"),
                              .nilRatedValue = jsonDouble(*credit, "nilRatedValue"),
                              .igstAmount = jsonDouble(*credit, "igstAmount"),
                              .cgstAmount = jsonDouble(*credit, "cgstAmount"),
                              .sgstAmount = jsonDouble(*credit, "sgstAmount"),
                              .cessAmount = jsonDouble(*credit, "cessAmount"),
                              .taxAmount = jsonDouble(*credit, "taxAmount")};
    }
    if (debit) {
        notes.debitCount = jsonInt(*debit, "count");
        notes.debit = GstReturnItc::fromJson(*debit);
    }
    return notes;
}

QString GstReturnNotes::text(const std::function<QString(double)> &money) const
{
    QString outward;
    if (credit.count == 0) {
        outward = QStringLiteral("No credit note was issued on a bill with GST in this period.");
    } else {
        const QString nilRated = credit.nilRatedValue != 0
            ? QStringLiteral(" and %1 of 0% lines").arg(money(credit.nilRatedValue))
            : QString();
        outward = QStringLiteral("Outward supplies are net of the %1 issued in this period: %2 taxable value%3, %4 "
                                 "tax taken off.")
                      .arg(countedText(credit.count, QStringLiteral("1 credit note"), QStringLiteral("%1 credit notes")),
                           money(credit.taxableValue), nilRated, money(credit.taxAmount));
    }
    const QString itc = debitCount == 0
        ? QStringLiteral("No goods were returned to a supplier with a GSTIN in this period.")
        : QStringLiteral("The ITC is net of the %1 on goods returned to suppliers: %2 of credit taken back.")
              .arg(countedText(debitCount, QStringLiteral("1 debit note"), QStringLiteral("%1 debit notes")),
                   money(debit.totalItc));
    return outward + QLatin1Char(' ') + itc;
}
