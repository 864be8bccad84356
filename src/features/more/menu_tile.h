#pragma once

#include "ui/layout/nav_items.h"
#include "ui/theme/app_theme.h"

#include <QAbstractButton>

// One tile of the account menu: the section's icon over its label, in a bordered box.
class MenuTile : public QAbstractButton {
    Q_OBJECT
public:
    MenuTile(NavSection section, const AppTheme &theme, QWidget *parent = nullptr);

    NavSection section() const { return m_section; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    NavSection m_section;
};
