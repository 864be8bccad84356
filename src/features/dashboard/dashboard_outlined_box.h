#pragma once

#include <QColor>
#include <QWidget>

class AppTheme;

// A box in the theme's surface colour with a 1 px outline-variant border and corners of radius
// 12, the frame of the dashboard's stat cards and of its empty bill list.
class DashboardOutlinedBox : public QWidget {
    Q_OBJECT
public:
    explicit DashboardOutlinedBox(const AppTheme &theme, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_border;
};
