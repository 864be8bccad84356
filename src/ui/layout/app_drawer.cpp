#include "ui/layout/app_drawer.h"

#include "ui/layout/nav_list.h"
#include "ui/layout/store_header.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

AppDrawer::AppDrawer(OrganizationController &controller, NavSection selected, NavigateCallback onSelect,
                     CreateShopOpener openCreateShop, const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appDrawer"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new StoreHeader(controller, std::move(openCreateShop), theme, this);
    auto *headerBox = new QVBoxLayout;
    headerBox->setContentsMargins(24, 24, 24, 24);
    headerBox->addWidget(header);
    column->addLayout(headerBox);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    column->addWidget(divider);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(8, 4, 8, 4);
    m_list = new NavList(NavListItem::Variant::Drawer, controller, selected, std::move(onSelect), theme, content);
    contentLayout->addWidget(m_list);
    contentLayout->addStretch(1);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
}

#include "moc_app_drawer.cpp"
