#pragma once

#include "ui/layout/nav_items.h"
#include "ui/theme/app_theme.h"

#include <QAbstractButton>

#include <optional>

class ElidedLabel;
class QLabel;
class QToolButton;

// One row of the sidebar or drawer: the section's icon and label, highlighted when selected;
// a group header carries an expand/collapse control that selects nothing. A screen reader meets it
// as an item of the list of sections, selected while its section shows, a group's expanded or
// collapsed. The list keeps its rows and changes these states in place.
class NavListItem : public QAbstractButton {
    Q_OBJECT
public:
    enum class Variant { Sidebar, Drawer };

    NavListItem(Variant variant, NavSection section, bool isChild, const AppTheme &theme, QWidget *parent = nullptr);

    NavSection section() const { return m_section; }
    bool isSelected() const { return m_selected; }
    // Highlights the row (or takes the highlight off) and tells a screen reader.
    void setSelected(bool selected);
    bool isChild() const { return m_child; }
    // Whether a group's members show under it; none for a row that is no group.
    std::optional<bool> isExpanded() const { return m_expanded; }

    // Gives a group header its control, showing the expand-less icon when expanded; a change of
    // expansion is told to a screen reader.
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
    // Draws the icon and the label in the ink of the row's selection.
    void applyInk();

    NavSection m_section;
    bool m_selected = false;
    bool m_child;
    Variant m_variant;
    const AppTheme &m_theme;
    int m_iconSize;
    QLabel *m_icon = nullptr;
    ElidedLabel *m_label = nullptr;
    QToolButton *m_trailing = nullptr;
    std::optional<bool> m_expanded;
};
