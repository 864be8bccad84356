#include "features/reports/report_donut_card.h"

#include "ui/charts/donut_chart.h"
#include "ui/theme/app_card.h"

#include <QVBoxLayout>

ReportDonutCard::ReportDonutCard(const AppTheme &theme, const QString &title, const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_donut(new DonutChart(theme))
{
    m_donut->setCenterLabel(caption);
    m_donut->setValuePrefix(QStringLiteral("₹"));
    m_donut->setAccessibleName(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppCard(theme, m_donut, AppCard::kDefaultPadding, title, this));
}

void ReportDonutCard::setSlices(const QList<ChartSliceData> &slices)
{
    QList<ChartSlice> shown;
    shown.reserve(slices.size());
    for (const ChartSliceData &slice : slices)
        shown.append({slice.label, slice.value});
    m_donut->setSlices(shown);
}
