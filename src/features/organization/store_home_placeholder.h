#pragma once

#include "core/theme/app_theme.h"

#include <QWidget>

class AuthController;
class OrganizationController;

// What the ready store shows until the application shell exists: the store's name and the
// member's role, a way to switch stores, and sign-out.
class StoreHomePlaceholder : public QWidget {
    Q_OBJECT
public:
    StoreHomePlaceholder(OrganizationController &controller, AuthController &auth, const AppTheme &theme,
                         QWidget *parent = nullptr);

private:
    OrganizationController &m_controller;
    AuthController &m_auth;
    const AppTheme m_theme;
};
