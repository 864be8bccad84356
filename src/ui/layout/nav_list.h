#pragma once

#include "ui/layout/nav_items.h"
#include "ui/layout/nav_list_item.h"
#include "ui/theme/app_theme.h"

#include <QWidget>

#include <map>
#include <optional>

class OrganizationController;
class QVBoxLayout;

// The two-level list of sections shared by the sidebar and the drawer: the visible top-level
// sections, groups with their expand/collapse control, and, under an expanded group, its visible
// members (report sub-groups headed); the sidebar's ends with "Account". Every row is made once:
// a change of rights, selection or expansion shows, hides and highlights the rows in place, so a
// row keeps its identity and the keyboard focus stays where it is.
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
    // The row of the selected section, when it shows.
    NavListItem *selectedItem() const;
    // A missing entry counts as collapsed.
    bool isExpanded(NavSection group) const;
    // The items and headings shown, top to bottom: what a screen reader finds in the list.
    QWidgetList readingOrder() const;

protected:
    // Home and End on a row or its control go to the first and the last row shown.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One row as it stands in the column: the box around its item, the group it belongs to, and
    // the sub-group heading that goes before it.
    struct Row {
        NavListItem *item;
        QWidget *holder;
        std::optional<NavSection> group;
        QWidget *heading;
    };

    void build();
    NavListItem *addItem(NavSection section, std::optional<NavSection> group, QWidget *heading);
    QWidget *addHeading(const QString &text);
    // Shows the rows the rights and expansions allow and highlights the selected one.
    void refresh();

    NavListItem::Variant m_variant;
    OrganizationController &m_controller;
    NavSection m_selected;
    NavigateCallback m_onSelect;
    const AppTheme &m_theme;
    std::map<NavSection, bool> m_expanded;
    QVBoxLayout *m_column;
    QList<Row> m_rows;
};
