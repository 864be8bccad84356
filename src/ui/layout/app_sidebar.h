#pragma once

#include "ui/layout/nav_items.h"
#include "ui/layout/store_switcher_sheet.h"
#include "ui/theme/app_theme.h"

#include <QWidget>

class NavList;
class OrganizationController;

// The wide layout's navigation: the store header over the scrolling list of sections. It keeps
// its groups' expansion for the life of the shell.
class AppSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 240;

    AppSidebar(OrganizationController &controller, NavSection selected, NavigateCallback onSelect,
               CreateShopOpener openCreateShop, const AppTheme &theme, QWidget *parent = nullptr);

    NavList *list() const { return m_list; }
    // The shell shows another section: the list highlights it in place.
    void setSelected(NavSection selected);

private:
    NavList *m_list;
};
