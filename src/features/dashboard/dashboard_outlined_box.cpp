#include "features/dashboard/dashboard_outlined_box.h"

#include "ui/theme/app_theme.h"

#include <QPainter>

DashboardOutlinedBox::DashboardOutlinedBox(const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_fill(theme.colors().surface)
    , m_border(theme.colors().outlineVariant)
{
}

void DashboardOutlinedBox::paintEvent(QPaintEvent *)
{
    constexpr qreal radius = 12;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_border, 1));
    painter.setBrush(m_fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

#include "moc_dashboard_outlined_box.cpp"
