#pragma once

#include "core/organization/organization_models.h"

#include <QAbstractButton>

class AppTheme;
class QLabel;

// One store of the user in a list: avatar, name and role; the active store is highlighted and
// ticked. A button named by the store and its role, pressed by a click, Space or Enter (and by a
// screen reader's press action); while busy it ignores them.
class StoreListTile : public QAbstractButton {
    Q_OBJECT
public:
    StoreListTile(OrganizationMembership membership, bool selected, const AppTheme &theme, QWidget *parent = nullptr);

    const OrganizationMembership &membership() const { return m_membership; }
    bool isSelected() const { return m_selected; }
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    OrganizationMembership m_membership;
    bool m_selected;
    bool m_busy = false;
    bool m_hovered = false;
    QColor m_hoverFill;
    QColor m_focusColor;
};
