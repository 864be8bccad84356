#pragma once

#include "core/reports/chart_slice_data.h"

#include <QList>
#include <QWidget>

class AppTheme;
class DonutChart;

// A report's ring chart alone in a titled card: one slice per entry of the reply, in its order,
// amounts in rupees; the chart sorts, groups, colours and draws its own empty state.
class ReportDonutCard : public QWidget {
    Q_OBJECT
public:
    // caption stands under the centre total.
    ReportDonutCard(const AppTheme &theme, const QString &title, const QString &caption, QWidget *parent = nullptr);

    void setSlices(const QList<ChartSliceData> &slices);
    DonutChart *donut() const { return m_donut; }

private:
    DonutChart *m_donut;
};
