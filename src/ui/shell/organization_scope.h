#pragma once

#include <QWidget>

class OrganizationController;
class PermissionMap;

// Hands the store controller to every view below it. Views that show its state connect to the
// controller's changed() and refresh themselves.
class OrganizationScope : public QWidget {
    Q_OBJECT
public:
    OrganizationScope(OrganizationController &controller, QWidget *child, QWidget *parent = nullptr);

    OrganizationController &controller() const { return m_controller; }

    // The controller of the nearest OrganizationScope above widget, looking past a route to the
    // view that opened it. Without one it warns and throws MissingScopeError (see scope_lookup.h).
    static OrganizationController &of(const QWidget *widget);
    // The member's rights in the active store (the empty map before a store is ready).
    static const PermissionMap &permissions(const QWidget *widget);

private:
    OrganizationController &m_controller;
};
