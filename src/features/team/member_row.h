#pragma once

#include "core/team/team_models.h"

#include <QWidget>

class AppTheme;
class QToolButton;

// One member on the Team page: avatar, name or e-mail (with "Invited" while the invitation is
// open), role and access summary, and at the end a menu with "Edit access" and "Remove access",
// the word "Owner", or nothing.
class MemberRow : public QWidget {
    Q_OBJECT
public:
    enum class Trailing { Menu, OwnerLabel, Nothing };

    // Who gets a menu: a viewer who manages the team, for a member who is neither the owner nor
    // the viewer (found by user id) and holds no module above the viewer's own level, since
    // editing would send those rights back.
    static Trailing trailingFor(const TeamMember &member, const QString &viewerUserId,
                                const PermissionMap &viewerPermissions);

    MemberRow(const AppTheme &theme, const TeamMember &member, Trailing trailing, QWidget *parent = nullptr);

    // None unless the row has a menu.
    QToolButton *menuButton() const { return m_menu; }
    void setActionsEnabled(bool enabled);

Q_SIGNALS:
    void editRequested();
    void removeRequested();

private:
    QToolButton *m_menu = nullptr;
};
