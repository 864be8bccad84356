#pragma once

#include <QLabel>

class AppTheme;
class PermissionMap;

// "3 manage · 5 view-only": how many of the sixteen modules a map manages and only views.
class PermissionSummary : public QLabel {
    Q_OBJECT
public:
    PermissionSummary(const AppTheme &theme, const PermissionMap &permissions, QWidget *parent = nullptr);

    static QString summaryText(const PermissionMap &permissions);
};
