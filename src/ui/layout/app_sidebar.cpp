#include "ui/layout/app_sidebar.h"

#include "ui/layout/nav_list.h"
#include "ui/layout/store_header.h"

#include <QScrollArea>
#include <QVBoxLayout>

AppSidebar::AppSidebar(OrganizationController &controller, NavSection selected, NavigateCallback onSelect,
                       CreateShopOpener openCreateShop, const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appSidebar"));
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme.colors().surface);
    setPalette(palette);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new StoreHeader(controller, std::move(openCreateShop), theme, this);
    auto *headerBox = new QVBoxLayout;
    headerBox->setContentsMargins(24, 32, 24, 24);
    headerBox->addWidget(header);
    column->addLayout(headerBox);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 16);
    m_list = new NavList(NavListItem::Variant::Sidebar, controller, selected, std::move(onSelect), theme, content);
    contentLayout->addWidget(m_list);
    contentLayout->addStretch(1);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
}

void AppSidebar::setSelected(NavSection selected)
{
    m_list->setSelected(selected);
}

#include "moc_app_sidebar.cpp"
