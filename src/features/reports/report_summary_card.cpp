#include "features/reports/report_summary_card.h"

#include "features/reports/report_stat_tile.h"
#include "platform/ui/flow_layout.h"
#include "ui/theme/app_theme.h"

#include <QPainter>

ReportSummaryCard::ReportSummaryCard(const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_tiles(new FlowLayout(this, 32, 8))
{
    const AppColorScheme &colors = theme.colors();
    m_fill = colors.surface;
    m_border = colors.outlineVariant.isValid() ? colors.outlineVariant : colors.onBackground;
    m_tiles->setContentsMargins(16, 16, 16, 16);
    setAccessibleName(QStringLiteral("Summary"));
}

ReportStatTile *ReportSummaryCard::addStat(const QString &label, bool emphasised)
{
    auto *tile = new ReportStatTile(m_theme, label, emphasised, this);
    m_tiles->addWidget(tile);
    return tile;
}

void ReportSummaryCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_border, 1));
    painter.setBrush(m_fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

#include "moc_report_summary_card.cpp"
