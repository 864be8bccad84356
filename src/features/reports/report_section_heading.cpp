#include "features/reports/report_section_heading.h"

#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"

#include <QBoxLayout>
#include <QLabel>

void addReportSectionHeading(QBoxLayout *column, const AppTheme &theme, const QString &heading,
                             const QString &caption, int gapBelow, QWidget *parent)
{
    QLabel *title = createLabel(heading, theme, {.role = AppTheme::TitleMedium}, parent);
    title->setAccessibleName(heading);
    column->addWidget(title);
    if (!caption.isEmpty()) {
        column->addSpacing(4);
        addReportRemark(column, theme, caption, parent);
    }
    column->addSpacing(gapBelow);
}

void addReportRemark(QBoxLayout *column, const AppTheme &theme, const QString &text, QWidget *parent)
{
    column->addWidget(createLabel(text, theme, {.role = AppTheme::BodySmall, .color = TextColor::Muted}, parent));
}
