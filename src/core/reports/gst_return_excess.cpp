/*
 * Reads what a period's credit notes come to beyond its supplies and turns the figures into
 * sentences for the reader. The nil-rated figure has its own method, so it can stand apart from
 * the taxable value and the heads. Both methods word their lines through excessLine and leave out
 * figures that are exactly 0.
 */
#include "core/reports/gst_return_excess.h"

#include <utility>

namespace {

// Figure and amount go in through one arg call, so a percent sign inside either is not taken for a
// placeholder.
QString excessLine(const QString &figure, const QString &amount, GstReturnExcess::Span span)
{
    return span == GstReturnExcess::Span::period
        ? QStringLiteral("%1: %2 of credit notes exceed this period's supplies: carry it to the next return.")
              .arg(figure, amount)
        : QStringLiteral("%1: %2 of credit notes exceed this year's supplies: carry it to the next year's return.")
              .arg(figure, amount);
}

} // namespace

std::optional<GstReturnExcess> GstReturnExcess::fromReply(const Json &reply)
{
    const Json *json = jsonOptionalObject(reply, "excessCreditNotes");
    if (!json)
        return std::nullopt;
    return GstReturnExcess{.taxableValue = jsonDouble(*json, "taxableValue"),
                           .nilRatedValue = jsonDouble(*json, "nilRatedValue"),
                           .igstAmount = jsonDouble(*json, "igstAmount"),
                           .cgstAmount = jsonDouble(*json, "cgstAmount"),
                           .sgstAmount = jsonDouble(*json, "sgstAmount"),
                           .cessAmount = jsonDouble(*json, "cessAmount")};
}

// Tells a reply whose excess object holds nothing but zeros from one with something to carry,
// since fromReply returns a value for both.
bool GstReturnExcess::any() const
{
    return taxableValue != 0 || nilRatedValue != 0 || igstAmount != 0 || cgstAmount != 0 || sgstAmount != 0
        || cessAmount != 0;
}

QStringList GstReturnExcess::outwardLines(const std::function<QString(double)> &money, Span span) const
{
    // The order here is the order of the sentences: a taxable value of 180 and an IGST of 32.40
    // give two lines, the taxable value first.
    const std::pair<QString, double> figures[] = {{QStringLiteral("Taxable value"), taxableValue},
                                                  {QStringLiteral("IGST"), igstAmount},
                                                  {QStringLiteral("CGST"), cgstAmount},
                                                  {QStringLiteral("SGST"), sgstAmount},
                                                  {QStringLiteral("Cess"), cessAmount}};
    QStringList lines;
    for (const auto &[figure, amount] : figures) {
        if (amount != 0)
            lines << excessLine(figure, money(amount), span);
    }
    return lines;
}

QStringList GstReturnExcess::nilRatedLines(const std::function<QString(double)> &money, Span span) const
{
    if (nilRatedValue == 0)
        return {};
    return {excessLine(QStringLiteral("Nil-rated value"), money(nilRatedValue), span)};
}
