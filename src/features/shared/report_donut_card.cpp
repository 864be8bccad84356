#include "features/shared/report_donut_card.h"

#include "ui/charts/donut_chart.h"

ReportDonutCard::ReportDonutCard(const AppTheme &theme, const QString &title, const QString &caption, QWidget *parent)
    : ReportDonutCard(theme, new DonutChart(theme), title, caption, parent)
{
}

ReportDonutCard::ReportDonutCard(const AppTheme &theme, DonutChart *donut, const QString &title,
                                 const QString &caption, QWidget *parent)
    : AppCard(theme, donut, kDefaultPadding, title, parent)
    , m_donut(donut)
{
    m_donut->setCenterLabel(caption);
    m_donut->setValuePrefix(QStringLiteral("₹"));
    m_donut->setAccessibleName(title);
}

void ReportDonutCard::setSlices(const QList<ChartSliceData> &slices, std::optional<double> total)
{
    m_donut->setCenterValue(total);
    QList<ChartSlice> shown;
    shown.reserve(slices.size());
    for (const ChartSliceData &slice : slices)
        shown.append({slice.label, slice.value});
    m_donut->setSlices(shown);
}

#include "moc_report_donut_card.cpp"
