#include "features/reports/report_stat_wrap.h"

#include "features/shared/report_stat_tile.h"
#include "platform/ui/flow_layout.h"
#include "ui/theme/app_theme.h"

ReportStatWrap::ReportStatWrap(const AppTheme &theme, const QString &heading,
                               const QList<std::pair<QString, bool>> &tiles, QWidget *parent)
    : QFrame(parent)
    , m_ring(theme.colors().primary)
{
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(heading);
    auto *flow = new FlowLayout(this, 32, 8);
    // Room for the focus ring around the tiles.
    flow->setContentsMargins(4, 4, 4, 4);
    for (const auto &[label, emphasised] : tiles) {
        auto *tile = new ReportStatTile(theme, label, emphasised, this);
        flow->addWidget(tile);
        m_tiles << tile;
        connect(tile, &ReportStatTile::said, this,
                [this] { setAccessibleDescription(reportStatTilesDescription(m_tiles)); });
    }
}

void ReportStatWrap::setAmounts(const QList<double> &amounts)
{
    setReportStatAmounts(m_tiles, amounts);
}

void ReportStatWrap::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    paintReportStatFocusRing(this, m_ring);
}

void ReportStatWrap::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    update();
}

void ReportStatWrap::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    update();
}

#include "moc_report_stat_wrap.cpp"
