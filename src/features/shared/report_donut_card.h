#pragma once

#include "core/reports/chart_slice_data.h"
#include "ui/theme/app_card.h"

#include <QList>

#include <optional>

class DonutChart;

// A titled card holding one ring chart of rupee amounts, with a caption under the centre total.
class ReportDonutCard : public AppCard {
    Q_OBJECT
public:
    ReportDonutCard(const AppTheme &theme, const QString &title, const QString &caption, QWidget *parent = nullptr);

    // The slices as the reply sends them; the chart decides which it draws and names those below
    // zero. total: the back-end's own figure for the whole, which the centre then shows (the
    // balance the other cards read); none: the sum of the slices.
    void setSlices(const QList<ChartSliceData> &slices, std::optional<double> total = std::nullopt);
    DonutChart *donut() const { return m_donut; }

private:
    ReportDonutCard(const AppTheme &theme, DonutChart *donut, const QString &title, const QString &caption,
                    QWidget *parent);

    DonutChart *m_donut;
};
