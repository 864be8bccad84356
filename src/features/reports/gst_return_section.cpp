#include "features/reports/gst_return_section.h"

#include "ui/widgets/label_factory.h"

#include <QLabel>
#include <QVBoxLayout>

void addGstReturnSection(QVBoxLayout *column, const AppTheme &theme, const QString &title, const QString &caption,
                         QWidget *content)
{
    QWidget *parent = column->parentWidget();
    if (column->count() > 0)
        column->addSpacing(32);
    column->addWidget(createLabel(title, theme, {.role = AppTheme::TitleMedium}, parent));
    if (!caption.isEmpty()) {
        column->addSpacing(4);
        column->addWidget(createLabel(caption, theme, {.role = AppTheme::BodySmall}, parent));
    }
    column->addSpacing(8);
    column->addWidget(content);
}
