#include "features/reports/report_charts_row.h"

#include "ui/charts/donut_chart.h"
#include "ui/charts/trend_bar_chart.h"
#include "ui/theme/app_card.h"

#include <QBoxLayout>
#include <QResizeEvent>

ReportChartsRow::ReportChartsRow(const AppTheme &theme, const QString &breakdownTitle, QWidget *parent)
    : ReportChartsRow(theme, breakdownTitle, breakdownTitle, parent)
{
}

ReportChartsRow::ReportChartsRow(const AppTheme &theme, const QString &breakdownTitle, const QString &caption,
                                 QWidget *parent)
    : QWidget(parent)
    , m_donut(new DonutChart(theme))
    , m_trend(new TrendBarChart(theme))
{
    m_donut->setCenterLabel(caption);
    m_donut->setValuePrefix(QStringLiteral("₹"));
    m_donut->setAccessibleName(breakdownTitle);
    m_trend->setValuePrefix(QStringLiteral("₹"));
    m_trend->setAccessibleName(QStringLiteral("Daily Trend"));
    m_donutCard = new AppCard(theme, m_donut, AppCard::kDefaultPadding, breakdownTitle, this);
    m_trendCard = new AppCard(theme, m_trend, AppCard::kDefaultPadding, QStringLiteral("Daily Trend"), this);
    // Shares of the width, not the charts' own preferences, decide the split when side by side.
    for (AppCard *card : {m_donutCard, m_trendCard})
        card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    m_layout->addWidget(m_donutCard, 0, Qt::AlignTop);
    m_layout->addWidget(m_trendCard, 0, Qt::AlignTop);
    // Stacked, spare height goes below the cards so the gap between them stays 16.
    m_layout->addStretch(1);
}

void ReportChartsRow::setData(const QList<ChartSliceData> &breakdown, const QList<ChartSliceData> &dailyTrend)
{
    QList<ChartSlice> slices;
    slices.reserve(breakdown.size());
    for (const ChartSliceData &slice : breakdown)
        slices.append({slice.label, slice.value});
    m_donut->setSlices(slices);
    QList<TrendPoint> points;
    points.reserve(dailyTrend.size());
    for (const ChartSliceData &day : dailyTrend)
        points.append({day.label, day.value});
    m_trend->setPoints(points);
}

bool ReportChartsRow::isSideBySide() const
{
    return m_layout->direction() == QBoxLayout::LeftToRight;
}

void ReportChartsRow::resizeEvent(QResizeEvent *event)
{
    const auto direction =
        event->size().width() >= kSideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_layout->direction() != direction) {
        // One share and two across; stacked, each card keeps its own height.
        const bool across = direction == QBoxLayout::LeftToRight;
        m_layout->setStretch(0, across ? 1 : 0);
        m_layout->setStretch(1, across ? 2 : 0);
        m_layout->setStretch(2, across ? 0 : 1);
        m_layout->itemAt(2)->spacerItem()->changeSize(0, 0, across ? QSizePolicy::Fixed : QSizePolicy::Minimum,
                                                      across ? QSizePolicy::Fixed : QSizePolicy::Expanding);
        m_layout->setDirection(direction);
    }
    QWidget::resizeEvent(event);
}

#include "moc_report_charts_row.cpp"
