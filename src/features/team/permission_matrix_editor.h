#pragma once

#include "core/permissions/permission_map.h"

#include <QList>
#include <QWidget>

class AppTheme;
class SegmentedButton;

// Sixteen rows, one per module in module order: the module's label and "None", "View",
// "Manage". Levels above the limit (the editor's own rights) cannot be chosen. Choosing a level
// reports the whole map with that one module changed.
class PermissionMatrixEditor : public QWidget {
    Q_OBJECT
public:
    PermissionMatrixEditor(const AppTheme &theme, PermissionMap limit, QWidget *parent = nullptr);

    // From the caller's state; emits nothing.
    void setPermissions(const PermissionMap &permissions);
    const PermissionMap &permissions() const { return m_permissions; }
    SegmentedButton *levelSegments(PermissionModule module) const;

    static QString moduleLabel(PermissionModule module);

Q_SIGNALS:
    void changed(const PermissionMap &permissions);

private:
    PermissionMap m_permissions;
    QList<SegmentedButton *> m_segments; // in module order
};
