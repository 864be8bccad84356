#include "features/invoices/invoices_summary_tile.h"

#include "core/common/number_format.h"
#include "features/shared/report_stat_tile.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"

#include <QLabel>
#include <QVBoxLayout>

InvoicesSummaryTile::InvoicesSummaryTile(const AppTheme &theme, const QString &label, const QColor &color,
                                         QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("invoicesSummaryTile"));
    setFixedWidth(tileWidth);
    setStyleSheet(QStringLiteral("InvoicesSummaryTile { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(theme.colors().surface.name(), theme.colors().outlineVariant.name()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    m_stat = new ReportStatTile(theme, label, false, this);
    m_stat->setMarker(color);
    column->addWidget(m_stat);
    m_count = createLabel(QString(), theme, {.role = AppTheme::BodySmall, .wordWrap = false}, this);
    column->addWidget(m_count);
    setAccessibleName(label);
}

void InvoicesSummaryTile::setFigures(qint64 count, double amount)
{
    m_stat->setAmount(amount, formatMoney(amount));
    m_count->setText(QString::number(count) + QStringLiteral(" document(s)"));
    setAccessibleDescription(formatMoney(amount) + QStringLiteral(", ") + m_count->text());
}
