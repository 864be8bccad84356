#include "features/reports/gst_tax_payment_card.h"

#include "features/reports/gst_head_report_row.h"
#include "features/reports/report_table.h"

#include <QTableView>
#include <QVBoxLayout>

GstTaxPaymentCard::GstTaxPaymentCard(const AppTheme &theme, const QString &accessibleName, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("gstTaxPaymentCard"));
    setStyleSheet(QStringLiteral("#gstTaxPaymentCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(theme.colors().surface.name(), theme.colors().outlineVariant.name()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    m_table = new ReportTable(theme,
                              {{QStringLiteral("Head")},
                               {QStringLiteral("Tax Payable"), true},
                               {QStringLiteral("ITC Available"), true},
                               {QStringLiteral("Net")}},
                              QString(), this);
    m_table->setObjectName(QStringLiteral("gstTaxPaymentTable"));
    m_table->view()->setAccessibleName(accessibleName);
    column->addWidget(m_table);
}

void GstTaxPaymentCard::setHeads(const GstReturnHeads &heads)
{
    m_table->setRows({gstHeadReportRow(QStringLiteral("IGST"), heads.igst),
                      gstHeadReportRow(QStringLiteral("CGST"), heads.cgst),
                      gstHeadReportRow(QStringLiteral("SGST"), heads.sgst),
                      gstHeadReportRow(QStringLiteral("Cess"), heads.cess)});
}

#include "moc_gst_tax_payment_card.cpp"
