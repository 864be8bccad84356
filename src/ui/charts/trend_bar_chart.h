#pragma once

#include "ui/charts/trend_point.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QWidget>

class AppTheme;

// The registers' daily trend: the period's total above a row of bars, one per point, with a
// tooltip per bar and a thinned row of labels under the bars (about eight of them).
class TrendBarChart : public QWidget {
    Q_OBJECT

public:
    static constexpr int kBandHeight = 140;

    explicit TrendBarChart(const AppTheme &theme, QWidget *parent = nullptr);

    void setPoints(const QList<TrendPoint> &points);
    // Put before amounts; callers pass "₹".
    void setValuePrefix(const QString &prefix);

    // Nothing to chart: no points, or a total of zero or less.
    bool isEmpty() const;
    QString headerText() const;
    QRectF barRect(int index) const;
    bool isLabelShown(int index) const;
    QString toolTipText(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    double total() const;
    int labelStep() const;
    int bandTop() const;
    qreal slotWidth() const;
    int barAt(QPoint pos) const;

    QList<TrendPoint> m_points;
    QString m_prefix;
    double m_max = 0;
    QColor m_barColor;
    QColor m_headerColor;
    QColor m_labelColor;
    QColor m_emptyColor;
    QFont m_headerFont;
    QFont m_labelFont;
    QFont m_emptyFont;
};
