#include "features/more/account_menu_screen.h"

#include "core/auth/auth_controller.h"
#include "ui/widgets/arrow_key_column.h"
#include "ui/widgets/literal_text.h"
#include "ui/widgets/scrollable_page.h"
#include "ui/layout/store_list_tile.h"
#include "core/organization/organization_controller.h"
#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"
#include "ui/theme/app_card.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "features/more/menu_tile.h"
#include "features/organization/organization_pages.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *outlinedButton(const QString &icon, const QString &text, const QString &name, QWidget *parent)
{
    const AppTheme &theme = AppTheme::current();
    auto *button = new QPushButton(AppIcons::icon(icon, theme.colors().primary, AppIcons::Style::Rounded), literalText(text),
                                   parent);
    button->setObjectName(name);
    button->setProperty("variant", QStringLiteral("secondary"));
    return button;
}

} // namespace

AccountMenuScreen::AccountMenuScreen(const StoreSession &session, NavigateCallback onNavigate, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_onNavigate(std::move(onNavigate))
{
    setObjectName(QStringLiteral("accountMenu"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *page = new QWidget(this);
    outer->addWidget(page);
    m_content = makeScrollablePage(page);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(24, 24, 24, 24);
    m_column->setSpacing(0);
}

QList<std::pair<QString, QList<NavSection>>> AccountMenuScreen::cardsFor(const PermissionMap &permissions)
{
    using S = NavSection;
    const QList<std::pair<QString, QList<NavSection>>> table{
        {QStringLiteral("Manage"),
         {S::quotations, S::categories, S::barcodes, S::customers, S::expenses, S::purchases, S::accounts}},
        {QStringLiteral("Reports & data"), {S::reports, S::team}},
        {QStringLiteral("Shop"), {S::settings}},
    };
    QList<std::pair<QString, QList<NavSection>>> cards;
    for (const auto &[title, sections] : table) {
        QList<NavSection> visible;
        for (NavSection section : sections) {
            if (NavSectionX::isVisibleFor(section, permissions))
                visible.append(section);
        }
        if (!visible.isEmpty())
            cards.append({title, visible});
    }
    return cards;
}

void AccountMenuScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_controller)
        return;
    m_auth = &m_session.auth();
    m_controller = &m_session.organization();
    connect(m_controller, &OrganizationController::changed, this, &AccountMenuScreen::rebuild);
    rebuild();
}

void AccountMenuScreen::rebuild()
{
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (!m_controller)
        return;
    const AppTheme &theme = AppTheme::current();
    OrganizationController &controller = *m_controller;

    auto *stores = new QWidget;
    auto *storeRows = new QVBoxLayout(stores);
    storeRows->setContentsMargins(0, 0, 0, 0);
    storeRows->setSpacing(4);
    const QString activeId = controller.organization() ? controller.organization()->id : QString();
    QList<QWidget *> tiles;
    for (const OrganizationMembership &membership : controller.memberships()) {
        const QString id = membership.organization.id;
        auto *tile = new StoreListTile(membership, id == activeId, theme, stores);
        tile->setBusy(controller.isBusy());
        connect(tile, &StoreListTile::tapped, this, [this, id, activeId] {
            if (!m_controller || id == activeId || m_controller->isBusy())
                return;
            (void)m_controller->selectOrganization(id);
        });
        storeRows->addWidget(tile);
        tiles.append(tile);
    }
    (new ArrowKeyColumn(stores))->setRows(tiles);
    storeRows->addSpacing(4);
    QPushButton *create = outlinedButton(QStringLiteral("add"), QStringLiteral("Create a new store"),
                                         QStringLiteral("createStoreButton"), stores);
    // Stays enabled, but a store operation under way must end first.
    connect(create, &QPushButton::clicked, this, [this] {
        if (m_controller && !m_controller->isBusy())
            (void)openCreateShopScreen(this);
    });
    storeRows->addWidget(create, 0, Qt::AlignLeft);
    m_column->addWidget(new AppCard(theme, stores, AppCard::kDefaultPadding, QStringLiteral("Your stores")));
    stores->parentWidget()->show();

    for (const auto &[title, sections] : cardsFor(controller.permissions())) {
        m_column->addSpacing(24);
        auto *grid = new QWidget;
        auto *gridLayout = new QGridLayout(grid);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        gridLayout->setSpacing(8);
        for (int i = 0; i < sections.size(); ++i) {
            auto *tile = new MenuTile(sections[i], theme, grid);
            const NavSection section = sections[i];
            connect(tile, &QAbstractButton::clicked, this, [this, section] { m_onNavigate(section); });
            gridLayout->addWidget(tile, i / 3, i % 3);
        }
        for (int c = 0; c < 3; ++c)
            gridLayout->setColumnStretch(c, 1);
        auto *card = new AppCard(theme, grid, AppCard::kDefaultPadding, title);
        card->setObjectName(QStringLiteral("menuCard"));
        card->setProperty("title", title);
        m_column->addWidget(card);
        card->show();
    }

    m_column->addSpacing(24);
    QPushButton *logOut = outlinedButton(QStringLiteral("logout"), QStringLiteral("Log out"),
                                         QStringLiteral("logOutButton"), m_content);
    connect(logOut, &QPushButton::clicked, this, [this] {
        if (m_auth)
            (void)m_auth->logout();
    });
    m_column->addWidget(logOut, 0, Qt::AlignLeft);
    logOut->show();
    m_column->addStretch(1);
}

#include "moc_account_menu_screen.cpp"
