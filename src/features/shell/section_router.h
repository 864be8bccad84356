#pragma once

#include "ui/layout/nav_items.h"

#include <QWidget>

class StoreSession;

// The section router: the screen of the section the shell has selected, built on the store's
// session. The one place where every section's screen is named; it checks no rights (each screen
// applies its own).
class SectionRouter : public QWidget {
    Q_OBJECT
public:
    // Builds a section's screen; only the accounts views and the account menu use onNavigate.
    using Factory = std::function<QWidget *(const StoreSession &session, const NavigateCallback &onNavigate)>;

    SectionRouter(NavSection section, const StoreSession &session, NavigateCallback onNavigate,
                  QWidget *parent = nullptr);

    NavSection section() const { return m_section; }
    QWidget *screen() const { return m_screen; }

    // The factory of each section, one row per section.
    static const std::map<NavSection, Factory> &screens();

private:
    NavSection m_section;
    QWidget *m_screen;
};
