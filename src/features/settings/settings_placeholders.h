#pragma once

class AppTheme;
class QWidget;

// Cards of the settings page whose content is still to come: each is its section card with one
// line saying what it will keep.
QWidget *makeUnitsSection(const AppTheme &theme);
QWidget *makeTaxSection(const AppTheme &theme);
QWidget *makeDataBackupSection(const AppTheme &theme);
