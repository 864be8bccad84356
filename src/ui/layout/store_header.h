#pragma once

#include "ui/layout/store_switcher_sheet.h"
#include "ui/theme/app_theme.h"

#include <QAbstractButton>

class OrganizationController;
class QLabel;

// The active store's name at the top of the sidebar and drawer ("Tessaly" without one); a tap
// opens the store switcher. Must sit below an OrganizationScope.
class StoreHeader : public QAbstractButton {
    Q_OBJECT
public:
    StoreHeader(OrganizationController &controller, CreateShopOpener openCreateShop, const AppTheme &theme,
                QWidget *parent = nullptr);

    QString storeName() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void elide();

    OrganizationController &m_controller;
    CreateShopOpener m_openCreateShop;
    const AppTheme &m_theme;
    QLabel *m_name;
};
