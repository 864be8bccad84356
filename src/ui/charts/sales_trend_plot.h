#pragma once

#include "ui/charts/sales_trend_painter.h"
#include "platform/ui/box_shadow.h"

#include <QDate>
#include <QWidget>

#include <optional>

class AppTheme;

// The sales trend plot with its hover layer: a pointer over the plot (or pressing and dragging
// on it) picks the nearest day, which gets a guide line, highlight dots and a tooltip with both
// months' amounts on that day. Leaving the plot or ending a drag clears it.
class SalesTrendPlot : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 200;
    static constexpr int kTooltipWidth = 190;

    explicit SalesTrendPlot(const AppTheme &theme, QWidget *parent = nullptr);

    void setSeries(const QList<double> &thisMonth, const QList<double> &lastMonth, QDate thisMonthStart,
                   QDate lastMonthStart);

    SalesTrendPainter painter() const;
    std::optional<int> hoveredDay() const { return m_hoveredDay; }
    // Where the tooltip floats, when it shows.
    std::optional<QRectF> tooltipRect() const;
    // The tooltip's rows: name and date, then the amount.
    QStringList tooltipLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct TooltipRow {
        QColor color;
        QString title;
        QString amount;
    };

    void hoverAt(QPointF pos);
    void clearHover();
    QList<TooltipRow> tooltipRows() const;
    qreal tooltipRowHeight() const;
    void paintTooltip(QPainter &painter) const;

    QList<double> m_thisMonth;
    QList<double> m_lastMonth;
    QDate m_thisMonthStart;
    QDate m_lastMonthStart;
    SalesTrendStyle m_style;
    QColor m_tooltipFill;
    QColor m_tooltipText;
    QFont m_tooltipTitleFont;
    QFont m_tooltipAmountFont;
    BoxShadow m_tooltipShadow;

    std::optional<int> m_hoveredDay;
    std::optional<QPointF> m_pointer;
    bool m_pressed = false;
    bool m_dragged = false;
};
