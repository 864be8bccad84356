#include "features/reports/gst_itc_table.h"

#include "core/common/number_format.h"

#include <QTableView>

namespace {

QList<ReportColumn> itcColumns(bool withParticulars)
{
    QList<ReportColumn> columns{{QStringLiteral("IGST"), true},
                                {QStringLiteral("CGST"), true},
                                {QStringLiteral("SGST"), true},
                                {QStringLiteral("Cess"), true},
                                {QStringLiteral("Total ITC"), true}};
    if (withParticulars)
        columns.prepend({QStringLiteral("Particulars")});
    return columns;
}

ReportRow itcRow(const GstReturnItc &itc, bool bold)
{
    return {{formatMoney(itc.igstAmount), TextColor::Role, bold},
            {formatMoney(itc.cgstAmount), TextColor::Role, bold},
            {formatMoney(itc.sgstAmount), TextColor::Role, bold},
            {formatMoney(itc.cessAmount), TextColor::Role, bold},
            {formatMoney(itc.totalItc), TextColor::Role, true}};
}

} // namespace

GstItcTable::GstItcTable(const AppTheme &theme, const QString &accessibleName, bool withParticulars, QWidget *parent)
    : ReportTable(theme, itcColumns(withParticulars), QString(), parent)
{
    setObjectName(QStringLiteral("gstItcTable"));
    view()->setAccessibleName(accessibleName);
}

void GstItcTable::setItc(const GstReturnItc &itc)
{
    setRows({itcRow(itc, false)});
}

void GstItcTable::setLines(const QList<std::pair<QString, GstReturnItc>> &lines)
{
    QList<ReportRow> rows;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool last = i + 1 == lines.size();
        ReportRow row = itcRow(lines[i].second, last);
        row.prepend({lines[i].first, TextColor::Role, last});
        rows.append(std::move(row));
    }
    setRows(std::move(rows));
}

#include "moc_gst_itc_table.cpp"
