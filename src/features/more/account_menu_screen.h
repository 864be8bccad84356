#pragma once

#include "ui/layout/nav_items.h"

#include <QPointer>
#include <QWidget>

class AuthController;
class OrganizationController;
class PermissionMap;
class QVBoxLayout;
class StoreSession;

// The Account page of the narrow layout: the user's stores (switch, create), tiles for the
// sections the bottom bar lacks, and "Log out". It rebuilds whenever the store controller
// notifies, from the first time it is shown.
class AccountMenuScreen : public QWidget {
    Q_OBJECT
public:
    AccountMenuScreen(const StoreSession &session, NavigateCallback onNavigate, QWidget *parent = nullptr);

    // The tile cards in order: title and the sections that may be viewed; empty cards left out.
    static QList<std::pair<QString, QList<NavSection>>> cardsFor(const PermissionMap &permissions);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();

    const StoreSession &m_session;
    NavigateCallback m_onNavigate;
    QPointer<AuthController> m_auth;
    QPointer<OrganizationController> m_controller;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
};
