#include "ui/widgets/row_names.h"

#include <QWidget>

QString nameInRow(const QString &control, const QString &row)
{
    const QString rowName = row.simplified();
    return rowName.isEmpty() ? control : control + QStringLiteral(", ") + rowName;
}

void renameIfChanged(QWidget *widget, const QString &name)
{
    if (widget->accessibleName() != name)
        widget->setAccessibleName(name);
}

void describeIfChanged(QWidget *widget, const QString &description)
{
    if (widget->accessibleDescription() != description)
        widget->setAccessibleDescription(description);
}
