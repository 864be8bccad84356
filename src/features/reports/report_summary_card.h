#pragma once

#include <QColor>
#include <QWidget>

class AppTheme;
class FlowLayout;
class ReportStatTile;

// A report's totals in a rounded card: stat tiles side by side, wrapping onto further lines
// when the card is narrow.
class ReportSummaryCard : public QWidget {
    Q_OBJECT
public:
    explicit ReportSummaryCard(const AppTheme &theme, QWidget *parent = nullptr);

    // A tile at the end of the row; the card owns it.
    ReportStatTile *addStat(const QString &label, bool emphasised = false);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const AppTheme &m_theme;
    FlowLayout *m_tiles;
    QColor m_fill;
    QColor m_border;
};
