#pragma once

#include "ui/layout/nav_items.h"
#include "ui/theme/app_theme.h"

#include <QAbstractButton>

class QToolButton;

// One row of the sidebar or drawer: the section's icon and label, highlighted when selected;
// a group header carries an expand/collapse control that selects nothing.
class NavListItem : public QAbstractButton {
    Q_OBJECT
public:
    enum class Variant { Sidebar, Drawer };

    NavListItem(Variant variant, NavSection section, bool selected, bool isChild, const AppTheme &theme,
                QWidget *parent = nullptr);

    NavSection section() const { return m_section; }
    bool isSelected() const { return m_selected; }
    bool isChild() const { return m_child; }

    // Gives a group header its control, showing the expand-less icon when expanded.
    void setTrailing(bool expanded);
    QToolButton *trailing() const { return m_trailing; }

Q_SIGNALS:
    void trailingTapped();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    NavSection m_section;
    bool m_selected;
    bool m_child;
    Variant m_variant;
    const AppTheme &m_theme;
    QToolButton *m_trailing = nullptr;
};
