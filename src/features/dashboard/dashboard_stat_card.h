#pragma once

#include "features/dashboard/dashboard_outlined_box.h"

#include <QColor>
#include <QFont>

class AppTheme;
class FigureStop;
class QLabel;
struct DashboardStatEntry;

// One figure of the dashboard in an outlined box of a width the grid sets: the label (two lines
// at most) over the value in the card's colour on one line, its font stepped down until the
// value fits, and an optional subtitle. A stop of the keyboard, heard as "label: value" with the
// subtitle after it.
class DashboardStatCard : public DashboardOutlinedBox {
    Q_OBJECT
public:
    explicit DashboardStatCard(const AppTheme &theme, QWidget *parent = nullptr);

    void setEntry(const DashboardStatEntry &entry);
    void setCardWidth(int width);

    QLabel *labelText() const { return m_label; }
    QLabel *valueLabel() const { return m_value; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    QColor valueColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fitValue();

    QLabel *m_label;
    QLabel *m_value;
    QLabel *m_subtitle;
    QFont m_valueFont;
    FigureStop *m_stop;
    QColor m_ring;
};
