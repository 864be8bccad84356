#pragma once

#include "ui/layout/nav_items.h"
#include "ui/theme/app_theme.h"

#include <QWidget>

class OrganizationController;
class QHBoxLayout;

// The narrow layout's bottom bar: Dashboard, "Create Bill" and "Product" when they may be
// viewed, and Account. Rebuilt whenever the store controller notifies.
class AppBottomNav : public QWidget {
    Q_OBJECT
public:
    AppBottomNav(OrganizationController &controller, NavSection selected, NavigateCallback onSelect,
                 const AppTheme &theme, QWidget *parent = nullptr);

    void setSelected(NavSection section);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    OrganizationController &m_controller;
    NavSection m_selected;
    NavigateCallback m_onSelect;
    const AppTheme &m_theme;
    QHBoxLayout *m_row;
};
