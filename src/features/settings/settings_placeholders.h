#pragma once

class AppTheme;
class QWidget;

// Cards of the settings page whose content is still to come: each is its section card with one
// line saying what it will keep.
QWidget *makeDataBackupSection(const AppTheme &theme);
