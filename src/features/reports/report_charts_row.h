#pragma once

#include "core/reports/chart_slice_data.h"

#include <QList>
#include <QWidget>

class AppCard;
class AppTheme;
class DonutChart;
class QBoxLayout;
class TrendBarChart;

// A register's two charts: the breakdown donut in a card of one share and the "Daily Trend" bars
// in a card of two shares, side by side when the row itself is wide enough, else stacked.
class ReportChartsRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideBySideWidth = 840;

    // breakdownTitle heads the donut's card and stands under its centre total.
    ReportChartsRow(const AppTheme &theme, const QString &breakdownTitle, QWidget *parent = nullptr);
    // The donut's card headed breakdownTitle, with its own caption under the centre total.
    ReportChartsRow(const AppTheme &theme, const QString &breakdownTitle, const QString &caption,
                    QWidget *parent = nullptr);

    // Both lists as the reply sends them; the charts sort, group and colour.
    void setData(const QList<ChartSliceData> &breakdown, const QList<ChartSliceData> &dailyTrend);

    DonutChart *donut() const { return m_donut; }
    TrendBarChart *trend() const { return m_trend; }
    AppCard *donutCard() const { return m_donutCard; }
    AppCard *trendCard() const { return m_trendCard; }
    bool isSideBySide() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    DonutChart *m_donut;
    TrendBarChart *m_trend;
    AppCard *m_donutCard;
    AppCard *m_trendCard;
    QBoxLayout *m_layout;
};
