#include "features/settings/stores_section.h"

#include "core/organization/organization_controller.h"
#include "features/organization/organization_pages.h"
#include "features/settings/section_card.h"
#include "ui/layout/store_list_tile.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/tab_order.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

StoresSection::StoresSection(const AppTheme &theme, OrganizationController &controller, QWidget *parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_controller(controller)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(createLabel(
        QStringLiteral("Switch between stores this account has access to, or create a new one."), theme,
        {.role = AppTheme::BodySmall, .color = TextColor::Muted}, body));
    column->addSpacing(16);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(4);
    column->addLayout(m_rows);
    column->addSpacing(4);
    m_error = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, body);
    m_error->setObjectName(QStringLiteral("storesError"));
    column->addWidget(m_error);
    column->addSpacing(8);
    m_create = new QPushButton(AppIcons::icon(QStringLiteral("add"), theme.colors().primary),
                                   QStringLiteral("Create a new store"), body);
    m_create->setObjectName(QStringLiteral("createStoreButton"));
    m_create->setProperty("variant", QStringLiteral("secondary"));
    connect(m_create, &QPushButton::clicked, this, [this] { (void)openCreateShopScreen(this); });
    column->addWidget(m_create, 0, Qt::AlignLeft);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SectionCard(theme, QStringLiteral("Stores"), body));

    connect(&m_controller, &OrganizationController::changed, this, &StoresSection::refresh);
    refresh();
}

void StoresSection::refresh()
{
    // A row may be the sender that started this change: it goes once its signal has returned.
    for (StoreListTile *tile : std::as_const(m_tiles)) {
        m_rows->removeWidget(tile);
        tile->hide();
        tile->deleteLater();
    }
    m_tiles.clear();
    const QString activeId = m_controller.organization() ? m_controller.organization()->id : QString();
    const bool busy = m_controller.isBusy();
    for (const OrganizationMembership &membership : m_controller.memberships()) {
        const QString id = membership.organization.id;
        auto *tile = new StoreListTile(membership, id == activeId, m_theme);
        tile->setBusy(busy);
        tile->setEnabled(!busy);
        // The current store's row sends nothing.
        if (id != activeId) {
            connect(tile, &StoreListTile::tapped, this, [this, id] {
                if (!m_controller.isBusy())
                    (void)m_controller.selectOrganization(id);
            });
        }
        m_rows->addWidget(tile);
        m_tiles.append(tile);
        // Made after the page: in Tab order where it stands, above "Create a new store".
        placeBeforeInTabOrder(tile, m_create);
    }
    const std::optional<QString> &error = m_controller.errorMessage();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

#include "moc_stores_section.cpp"
