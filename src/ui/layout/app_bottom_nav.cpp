#include "ui/layout/app_bottom_nav.h"

#include "ui/layout/nav_icon_button.h"
#include "core/organization/organization_controller.h"
#include "core/permissions/permission_map.h"

#include <QHBoxLayout>
#include <QPainter>

AppBottomNav::AppBottomNav(OrganizationController &controller, NavSection selected, NavigateCallback onSelect,
                           const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_selected(selected)
    , m_onSelect(std::move(onSelect))
    , m_theme(theme)
    , m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("appBottomNav"));
    setFixedHeight(64);
    m_row->setContentsMargins(8, 4, 8, 4);
    connect(&m_controller, &OrganizationController::changed, this, &AppBottomNav::rebuild);
    rebuild();
}

void AppBottomNav::setSelected(NavSection section)
{
    m_selected = section;
    rebuild();
}

void AppBottomNav::rebuild()
{
    while (QLayoutItem *item = m_row->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    struct Item {
        QString label;
        NavIcon icon;
        bool shown;
        NavSection section;
        bool emphasised;
    };
    const PermissionMap &permissions = m_controller.permissions();
    const Item items[] = {
        {QStringLiteral("Dashboard"), {QStringLiteral("dashboard")}, true, NavSection::dashboard, false},
        {QStringLiteral("Create Bill"), {QStringLiteral("add_circle")}, permissions.canView(PermissionModule::Billing),
         NavSection::sales, true},
        {QStringLiteral("Product"), {QStringLiteral("inventory"), AppIcons::Style::Outlined},
         permissions.canView(PermissionModule::Products), NavSection::products, false},
        {QStringLiteral("Account"), {QStringLiteral("account_circle")}, true, NavSection::more, false},
    };
    m_row->addStretch(1);
    for (const Item &item : items) {
        if (!item.shown)
            continue;
        auto *button =
            new NavIconButton(item.icon, item.label, item.section == m_selected, item.emphasised, m_theme, this);
        const NavSection section = item.section;
        connect(button, &QAbstractButton::clicked, this, [this, section] { m_onSelect(section); });
        m_row->addWidget(button);
        button->show();
        m_row->addStretch(1);
    }
}

void AppBottomNav::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, 0, width(), 1), QColor(0xE2, 0xE8, 0xF0));
}

#include "moc_app_bottom_nav.cpp"
