#pragma once

#include "ui/layout/nav_items.h"
#include "ui/theme/app_theme.h"

#include <QAbstractButton>

#include <optional>

class ElidedLabel;
class QToolButton;

// One row of the sidebar or drawer: the section's icon and label, highlighted when selected;
// a group header carries an expand/collapse control that selects nothing. A screen reader meets it
// as an item of the list of sections, selected while its section shows, a group's expanded or
// collapsed.
class NavListItem : public QAbstractButton {
    Q_OBJECT
public:
    enum class Variant { Sidebar, Drawer };

    NavListItem(Variant variant, NavSection section, bool selected, bool isChild, const AppTheme &theme,
                QWidget *parent = nullptr);

    NavSection section() const { return m_section; }
    bool isSelected() const { return m_selected; }
    bool isChild() const { return m_child; }
    // Whether a group's members show under it; none for a row that is no group.
    std::optional<bool> isExpanded() const { return m_expanded; }

    // Gives a group header its control, showing the expand-less icon when expanded.
    void setTrailing(bool expanded);
    QToolButton *trailing() const { return m_trailing; }
    // The label is narrower than the section's name, which then shows cut with "…".
    bool isLabelCut() const;

Q_SIGNALS:
    void trailingTapped();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    NavSection m_section;
    bool m_selected;
    bool m_child;
    Variant m_variant;
    const AppTheme &m_theme;
    ElidedLabel *m_label = nullptr;
    QToolButton *m_trailing = nullptr;
    std::optional<bool> m_expanded;
};
