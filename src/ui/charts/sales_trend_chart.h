#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QWidget>

#include <optional>

class AppTheme;
class FigureStop;
class QLabel;
class SalesTrendPlot;
class TrendDeltaPill;

// The dashboard's line chart of this month's daily sales against last month's: this month's
// short total with a change pill, last month's total, a legend and the hoverable plot. A stop of
// the keyboard (FigureStop), heard with both totals in full and the change.
class SalesTrendChart : public QWidget {
    Q_OBJECT

public:
    explicit SalesTrendChart(const AppTheme &theme, QWidget *parent = nullptr);

    // Sales per day, the first day first; this month's last value is today's.
    void setSeries(const QList<double> &thisMonth, const QList<double> &lastMonth, QDate thisMonthStart,
                   QDate lastMonthStart);
    // Put before the headline amounts; the dashboard passes "₹".
    void setValuePrefix(const QString &prefix);

    // The change from last month's total in percent: 100 when last month had nothing and this
    // month has sales, none when neither has.
    static std::optional<double> changePercent(double thisTotal, double lastTotal);

    QString headlineText() const;
    QString comparisonText() const;
    TrendDeltaPill *pill() const { return m_pill; }
    SalesTrendPlot *plot() const { return m_plot; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    QList<double> m_thisMonth;
    QList<double> m_lastMonth;
    QString m_prefix;
    QLabel *m_headline;
    TrendDeltaPill *m_pill;
    QLabel *m_comparison;
    SalesTrendPlot *m_plot;
    QColor m_ring;
    FigureStop *m_stop;
};
