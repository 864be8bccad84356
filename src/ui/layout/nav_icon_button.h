#pragma once

#include "ui/layout/nav_items.h"
#include "ui/theme/app_theme.h"

#include <QAbstractButton>

// One destination of the bottom bar: its icon over its label.
class NavIconButton : public QAbstractButton {
    Q_OBJECT
public:
    NavIconButton(const NavIcon &icon, const QString &label, bool selected, bool emphasised, const AppTheme &theme,
                  QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    bool isEmphasised() const { return m_emphasised; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected;
    bool m_emphasised;
};
