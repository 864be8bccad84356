#pragma once

class AppTextField;
class AppTheme;
class QString;
class QWidget;

// A text field of the settings cards; its editor carries the name too, for tests.
AppTextField *settingsField(const AppTheme &theme, const QString &label, const QString &name, QWidget *parent);
