#pragma once

#include "ui/layout/nav_items.h"
#include "ui/layout/nav_list_item.h"
#include "ui/theme/app_theme.h"

#include <QWidget>

#include <map>

class OrganizationController;
class QVBoxLayout;

// The two-level list of sections shared by the sidebar and the drawer: the visible top-level
// sections, groups with their expand/collapse control, and, under an expanded group, its visible
// members (report sub-groups headed); the sidebar's ends with "Account". Rebuilt whenever the store
// controller notifies or the selection or an expansion changes; a row that had the keyboard focus
// (or its expand control) keeps it across the rebuild.
class NavList : public QWidget {
    Q_OBJECT
public:
    NavList(NavListItem::Variant variant, OrganizationController &controller, NavSection selected,
            NavigateCallback onSelect, const AppTheme &theme, QWidget *parent = nullptr);

    NavSection selected() const { return m_selected; }
    // Selects section and expands the group holding it; no group is collapsed by this.
    void setSelected(NavSection section);
    // Expands every group whose members hold the selected section.
    void expandSelected();
    // A missing entry counts as collapsed.
    bool isExpanded(NavSection group) const;
    // The items and headings shown, top to bottom: what a screen reader finds in the list.
    QWidgetList readingOrder() const;

private:
    void rebuild();
    // Adds the rows for the current rights and expansion to the empty column.
    void build();
    void addHeading(const QString &text);

    NavListItem::Variant m_variant;
    OrganizationController &m_controller;
    NavSection m_selected;
    NavigateCallback m_onSelect;
    const AppTheme &m_theme;
    std::map<NavSection, bool> m_expanded;
    QVBoxLayout *m_column;
};
