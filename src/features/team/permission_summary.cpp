#include "features/team/permission_summary.h"

#include "core/permissions/permission_map.h"
#include "ui/theme/app_theme.h"

PermissionSummary::PermissionSummary(const AppTheme &theme, const PermissionMap &permissions, QWidget *parent)
    : QLabel(summaryText(permissions), parent)
{
    setObjectName(QStringLiteral("permissionSummary"));
    setTextFormat(Qt::PlainText);
    theme.applyTextRole(this, AppTheme::BodySmall, theme.colors().mutedText);
}

QString PermissionSummary::summaryText(const PermissionMap &permissions)
{
    int manage = 0;
    int view = 0;
    for (PermissionModule module : allPermissionModules) {
        const AccessLevel level = permissions.of(module);
        manage += level == AccessLevel::Manage;
        view += level == AccessLevel::View;
    }
    return QStringLiteral("%1 manage · %2 view-only").arg(manage).arg(view);
}

#include "moc_permission_summary.cpp"
