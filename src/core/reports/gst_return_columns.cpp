/*
 * Builds the headers and the matching text cells of the tables that GST returns share: documents,
 * consolidated supplies and credit notes. Headers and cells come from separate functions that line
 * up by position alone, so a column added to one must be added at the same place in the other. The
 * amount columns go through one pair of helpers, and the caller's GstReturnFormats decides how
 * money and rates are written.
 */
#include "core/reports/gst_return_columns.h"

#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "core/common/number_format.h"

namespace {

// Wraps formatDecimal to fit the money pointer, which takes a double and nothing else; 950.5 comes
// out as "950.50".
QString gstReturnBareAmount(double value)
{
    return formatDecimal(value, 2);
}

// The order here must stay that of appendGstReturnAmounts, or figures land under the wrong head.
QList<GstReturnColumn> gstReturnAmountColumns(bool withCess)
{
    QList<GstReturnColumn> columns{{QStringLiteral("Taxable"), true},
                                   {QStringLiteral("CGST"), true},
                                   {QStringLiteral("SGST"), true},
                                   {QStringLiteral("IGST"), true}};
    if (withCess)
        columns.append({QStringLiteral("Cess"), true});
    return columns;
}

void appendGstReturnAmounts(QStringList &cells, const GstReturnFormats &formats, const GstReturnAmounts &amounts)
{
    cells << formats.money(amounts.taxable) << formats.money(amounts.cgst) << formats.money(amounts.sgst)
          << formats.money(amounts.igst);
    // Whether the optional is set decides the cell, not its value: a cess of 0 still gets one. It
    // must therefore be set exactly when the headers were built with withCess.
    if (amounts.cess)
        cells << formats.money(*amounts.cess);
}

} // namespace

GstReturnFormats GstReturnFormats::screen()
{
    // Both members have the same pointer type, so swapping the two would compile and write rates
    // as money.
    return {formatMoney, formatRate};
}

GstReturnFormats GstReturnFormats::pdf()
{
    return {gstReturnBareAmount, formatBareRate};
}

QList<GstReturnColumn> gstReturnDocumentColumns(const QString &numberHeader, const QString &partyHeader, bool withCess,
                                                const QString &valueHeader)
{
    QList<GstReturnColumn> columns{{numberHeader, false, true},
                                   {QStringLiteral("Date")},
                                   {partyHeader},
                                   {QStringLiteral("GSTIN")},
                                   {QStringLiteral("Rate %"), true, true}};
    // Appends the whole list: five leading columns, four or five amounts and the value make 10
    // columns, or 11 with cess.
    columns << gstReturnAmountColumns(withCess);
    columns.append({valueHeader, true});
    return columns;
}

QStringList gstReturnDocumentCells(const GstReturnFormats &formats, const QString &number, const QDateTime &date,
                                   const QString &party, const QString &gstin, double ratePercent,
                                   const GstReturnAmounts &amounts, double value)
{
    // The day is taken in India, so an instant at 20:00 UTC on 31 March is dated 1 April.
    QStringList cells{number, paddedDateText(istDate(date)), party, gstin, formats.rate(ratePercent)};
    appendGstReturnAmounts(cells, formats, amounts);
    cells << formats.money(value);
    return cells;
}

QList<GstReturnColumn> gstReturnConsolidatedColumns(const QString &countHeader, bool withCess)
{
    QList<GstReturnColumn> columns{
        {QStringLiteral("Type"), false, true}, {QStringLiteral("Rate %"), true, true}, {countHeader, true}};
    columns << gstReturnAmountColumns(withCess);
    columns.append({QStringLiteral("Total Value"), true});
    return columns;
}

QStringList gstReturnConsolidatedCells(const GstReturnFormats &formats, bool interstate, double ratePercent,
                                       qint64 count, const GstReturnAmounts &amounts, double value)
{
    // These three cells precede the amounts, giving 8 cells in a row, or 9 with cess.
    QStringList cells{interstate ? QStringLiteral("Inter-state") : QStringLiteral("Intra-state"),
                      formats.rate(ratePercent), QString::number(count)};
    appendGstReturnAmounts(cells, formats, amounts);
    cells << formats.money(value);
    return cells;
}

QList<GstReturnColumn> gstReturnNoteColumns(bool withGstin, const QString &valueHeader)
{
    QList<GstReturnColumn> columns{
        {QStringLiteral("Credit Note #"), false, true}, {QStringLiteral("Date")}, {QStringLiteral("Customer")}};
    if (withGstin)
        columns.append({QStringLiteral("GSTIN")});
    columns << GstReturnColumn{QStringLiteral("Original Invoice #")}
            << GstReturnColumn{QStringLiteral("Rate %"), true, true};
    // Cess is always a column here, so the amounts given to gstReturnNoteCells must have cess set,
    // even to 0.
    columns << gstReturnAmountColumns(true);
    columns.append({valueHeader, true});
    return columns;
}

QStringList gstReturnNoteCells(const GstReturnFormats &formats, const QString &number, const QDateTime &date,
                               const QString &customer, const std::optional<QString> &gstin,
                               const QString &originalInvoice, double ratePercent, const GstReturnAmounts &amounts,
                               double value)
{
    // A walk-in's note names no customer.
    QStringList cells{number, paddedDateText(istDate(date)),
                      customer.isEmpty() ? QStringLiteral("Walk-in customer") : customer};
    // An empty but present GSTIN still adds its cell; nullopt is what matches columns built with
    // withGstin false.
    if (gstin)
        cells << *gstin;
    cells << originalInvoice << formats.rate(ratePercent);
    appendGstReturnAmounts(cells, formats, amounts);
    cells << formats.money(value);
    return cells;
}

QStringList gstReturnHeaders(const QList<GstReturnColumn> &columns)
{
    QStringList headers;
    headers.reserve(columns.size());
    for (const GstReturnColumn &column : columns)
        headers << column.header;
    return headers;
}
