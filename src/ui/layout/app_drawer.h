#pragma once

#include "ui/layout/nav_items.h"
#include "ui/layout/store_switcher_sheet.h"
#include "ui/theme/app_theme.h"

#include <QWidget>

class NavList;
class OrganizationController;

// The narrow layout's navigation drawer: the store header, a divider and the list of sections.
// Built afresh each time it opens; onSelect is expected to close it.
class AppDrawer : public QWidget {
    Q_OBJECT
public:
    AppDrawer(OrganizationController &controller, NavSection selected, NavigateCallback onSelect,
              CreateShopOpener openCreateShop, const AppTheme &theme, QWidget *parent = nullptr);

    NavList *list() const { return m_list; }

private:
    NavList *m_list;
};
