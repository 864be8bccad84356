#include "features/reports/gst_itc_table.h"

#include "core/common/number_format.h"

#include <QTableView>

GstItcTable::GstItcTable(const AppTheme &theme, const QString &accessibleName, QWidget *parent)
    : ReportTable(theme,
                  {{QStringLiteral("IGST"), true},
                   {QStringLiteral("CGST"), true},
                   {QStringLiteral("SGST"), true},
                   {QStringLiteral("Cess"), true},
                   {QStringLiteral("Total ITC"), true}},
                  QString(), parent)
{
    setObjectName(QStringLiteral("gstItcTable"));
    view()->setAccessibleName(accessibleName);
}

void GstItcTable::setItc(const GstReturnItc &itc)
{
    setRows({{{formatMoney(itc.igstAmount)},
              {formatMoney(itc.cgstAmount)},
              {formatMoney(itc.sgstAmount)},
              {formatMoney(itc.cessAmount)},
              {formatMoney(itc.totalItc), TextColor::Role, true}}});
}

#include "moc_gst_itc_table.cpp"
