#include "features/reports/report_stat_card.h"

#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

ReportStatCard::ReportStatCard(const AppTheme &theme, const QString &label, const QColor &valueColor,
                               QWidget *parent)
    : QWidget(parent)
{
    const AppColorScheme &colors = theme.colors();
    m_border = colors.outlineVariant.isValid() ? colors.outlineVariant : colors.onBackground;
    setMinimumWidth(140);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(2);
    m_label = createLabel(label, theme, {.role = AppTheme::BodySmall, .wordWrap = false}, this);
    column->addWidget(m_label);
    m_value = createLabel(QString(), theme, {.role = AppTheme::TitleMedium, .wordWrap = false}, this);
    QFont font = m_value->font();
    font.setWeight(QFont::Bold);
    m_value->setFont(font);
    QPalette palette = m_value->palette();
    palette.setColor(QPalette::WindowText, valueColor);
    m_value->setPalette(palette);
    column->addWidget(m_value);
    setAccessibleName(label);
}

void ReportStatCard::setValue(const QString &text)
{
    m_value->setText(text);
    setAccessibleDescription(text);
}

void ReportStatCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

#include "moc_report_stat_card.cpp"
