#include "features/reports/report_stat_tile.h"

#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"

#include <QLabel>
#include <QVBoxLayout>

ReportStatTile::ReportStatTile(const AppTheme &theme, const QString &label, bool emphasised, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *caption = createLabel(label, theme, {.role = AppTheme::BodySmall}, this);
    column->addWidget(caption);
    m_value = createLabel(QString(), theme,
                          {.role = emphasised ? AppTheme::TitleLarge : AppTheme::TitleMedium,
                           .color = emphasised ? TextColor::Primary : TextColor::Ink,
                           .wordWrap = false},
                          this);
    QFont font = m_value->font();
    font.setWeight(QFont::Bold);
    m_value->setFont(font);
    column->addWidget(m_value);
    setAccessibleName(label);
}

void ReportStatTile::setValue(const QString &text)
{
    m_value->setText(text);
    setAccessibleDescription(text);
}

#include "moc_report_stat_tile.cpp"
