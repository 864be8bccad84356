#pragma once

#include "core/team/team_models.h"

#include <QList>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class AppTheme;
class MemberRow;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class StoreSession;
class TeamController;
class WidgetRowKeys;

// Who may open the store: every member with role and access, and for members who manage the
// team "Invite" and a menu per row to edit or remove access. It loads when it opens and on
// "Retry"; changes patch the list without a reload.
class TeamScreen : public QWidget {
    Q_OBJECT
public:
    explicit TeamScreen(const StoreSession &session, QWidget *parent = nullptr);

    TeamController *controller() const { return m_controller; }

private:
    void refresh();
    void rebuildRows();
    QCoro::Task<> openAccessDialog(std::optional<TeamMember> existing);
    QCoro::Task<> confirmRemove(TeamMember member);

    const StoreSession &m_session;
    const AppTheme &m_theme;
    TeamController *m_controller = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_invite = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QList<MemberRow *> m_rowWidgets;
    WidgetRowKeys *m_rowKeys = nullptr;
    QList<TeamMember> m_shownMembers;
};
