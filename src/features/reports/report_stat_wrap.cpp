#include "features/reports/report_stat_wrap.h"

#include "features/shared/report_stat_tile.h"
#include "platform/ui/flow_layout.h"

ReportStatWrap::ReportStatWrap(const AppTheme &theme, const QList<std::pair<QString, bool>> &tiles, QWidget *parent)
    : QWidget(parent)
{
    auto *flow = new FlowLayout(this, 32, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto &[label, emphasised] : tiles) {
        auto *tile = new ReportStatTile(theme, label, emphasised, this);
        flow->addWidget(tile);
        m_tiles << tile;
    }
}

void ReportStatWrap::setAmounts(const QList<double> &amounts)
{
    setReportStatAmounts(m_tiles, amounts);
}

#include "moc_report_stat_wrap.cpp"
