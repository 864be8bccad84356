#include "features/settings/settings_fields.h"

#include "ui/widgets/app_text_field.h"

#include <QLineEdit>

AppTextField *settingsField(const AppTheme &theme, const QString &label, const QString &name, QWidget *parent)
{
    auto *field = new AppTextField(theme, label, parent);
    field->setObjectName(name);
    field->lineEdit()->setObjectName(name);
    return field;
}
