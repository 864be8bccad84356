#include "ui/layout/store_switcher_sheet.h"

#include "ui/widgets/arrow_key_column.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/tab_order.h"
#include "ui/layout/store_list_tile.h"
#include "core/organization/organization_controller.h"
#include "ui/shell/organization_scope.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "platform/ui/navigator.h"
#include "platform/ui/route_layer.h"

#include <QFrame>
#include <QPalette>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

constexpr double switcherHeightFraction = 0.7;

// The sheet's panel: a rounded surface inside a margin, listing the stores. Closes its route
// with the chosen store's id, or with true for "Create a new store".
class StoreSwitcherSheet : public QWidget {
public:
    StoreSwitcherSheet(OrganizationController &controller, const AppTheme &theme)
        : m_controller(controller)
        , m_theme(theme)
    {
        setObjectName(QStringLiteral("storeSwitcherSheet"));
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(8, 8, 8, 8);
        auto *panel = new QWidget(this);
        outer->addWidget(panel);
        m_panel = panel;

        auto *layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);

        auto *header = new QHBoxLayout;
        header->setContentsMargins(24, 24, 24, 8);
        auto *title = createLabel(QStringLiteral("Switch store"), theme, {.role = AppTheme::TitleMedium}, panel);
        header->addWidget(title, 1);
        auto *close = new QToolButton(panel);
        close->setObjectName(QStringLiteral("closeButton"));
        close->setIcon(AppIcons::icon(QStringLiteral("close"), theme.colors().mutedText));
        close->setToolTip(QStringLiteral("Close"));
        close->setAccessibleName(QStringLiteral("Close"));
        connect(close, &QToolButton::clicked, this, [this] { Navigator::popRoute(this); });
        header->addWidget(close);
        layout->addLayout(header);

        auto *scroll = new QScrollArea(panel);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *list = new QWidget(scroll);
        m_rows = new QVBoxLayout(list);
        m_rows->setContentsMargins(16, 0, 16, 8);
        m_rows->setSpacing(4);
        scroll->setWidget(list);
        // The panel's surface shows through the list.
        scroll->viewport()->setAutoFillBackground(false);
        list->setAutoFillBackground(false);
        layout->addWidget(scroll, 1);

        auto *divider = new QWidget(panel);
        divider->setFixedHeight(1);
        divider->setAutoFillBackground(true);
        QPalette dividerPalette = divider->palette();
        dividerPalette.setColor(QPalette::Window, theme.colors().outlineVariant);
        divider->setPalette(dividerPalette);
        layout->addWidget(divider);

        auto *create = m_create = new QPushButton(QStringLiteral("Create a new store"), panel);
        create->setObjectName(QStringLiteral("createStoreButton"));
        create->setProperty("variant", QStringLiteral("secondary"));
        create->setIcon(AppIcons::icon(QStringLiteral("add"), theme.colors().secondaryText));
        connect(create, &QPushButton::clicked, this, [this] { moveOn(QVariant(true)); });
        auto *createRow = new QVBoxLayout;
        createRow->setContentsMargins(16, 16, 16, 16);
        createRow->addWidget(create);
        layout->addLayout(createRow);

        connect(&m_controller, &OrganizationController::changed, this, [this] { refresh(); });
        refresh();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_theme.colors().surface);
        p.drawRoundedRect(QRectF(m_panel->geometry()), 16, 16);
    }

private:
    // Each store as a row shows it: its record, its role and whether it is the active one.
    using Shown = std::tuple<Organization, QString, bool>;

    // Closes with a choice that moves the screen on (another store, a new one): the focus goes
    // where that leads, not back to the switch button about to be covered.
    void moveOn(const QVariant &choice)
    {
        if (RouteLayer *route = RouteLayer::containing(this))
            route->setReturnsFocusOnClose(false);
        Navigator::popRoute(this, choice);
    }

    // The rows follow the controller's list and busy state. The same stores keep their rows, so
    // the row the sheet opened on (which has the focus) stays when the list comes back unchanged.
    void refresh()
    {
        const std::optional<Organization> &active = m_controller.organization();
        QList<Shown> shown;
        for (const OrganizationMembership &membership : m_controller.memberships())
            shown.append({membership.organization, membership.role,
                          active && active->id == membership.organization.id});
        if (shown == m_shown) {
            for (StoreListTile *tile : std::as_const(m_tiles))
                tile->setBusy(m_controller.isBusy());
            return;
        }
        QString focused;
        for (StoreListTile *tile : std::as_const(m_tiles)) {
            if (tile->hasFocus())
                focused = tile->membership().organization.id;
        }
        while (QLayoutItem *item = m_rows->takeAt(0)) {
            if (QWidget *w = item->widget())
                w->deleteLater();
            delete item;
        }
        m_tiles.clear();
        m_shown = shown;
        QList<QWidget *> rows;
        for (const OrganizationMembership &membership : m_controller.memberships()) {
            const bool selected = active && active->id == membership.organization.id;
            auto *tile = new StoreListTile(membership, selected, m_theme);
            tile->setBusy(m_controller.isBusy());
            const QString id = membership.organization.id;
            connect(tile, &StoreListTile::tapped, this, [this, id] { moveOn(QVariant(id)); });
            m_rows->addWidget(tile);
            // Made after "Create a new store", the rows still come before it, as on the screen.
            placeBeforeInTabOrder(tile, m_create);
            m_tiles.append(tile);
            rows.append(tile);
            // The store that had the focus keeps it in its new row.
            if (id == focused)
                tile->setFocus(Qt::OtherFocusReason);
        }
        m_rows->addStretch(1);
        m_arrows->setRows(rows);
    }

    OrganizationController &m_controller;
    const AppTheme m_theme;
    QWidget *m_panel;
    QVBoxLayout *m_rows;
    QList<StoreListTile *> m_tiles;
    QList<Shown> m_shown;
    QPushButton *m_create = nullptr;
    ArrowKeyColumn *m_arrows = new ArrowKeyColumn(this);
};

// Refreshes the list; the rows keep what they had when it fails.
QCoro::Task<> refreshQuietly(OrganizationController *controller)
{
    try {
        co_await controller->refreshMyOrganizations();
    } catch (...) {
    }
}

} // namespace

QCoro::Task<> showStoreSwitcherSheet(const QWidget *context, CreateShopOpener openCreateShop, AppTheme theme)
{
    OrganizationController &controller = OrganizationScope::of(context);
    QPointer<OrganizationController> guard(&controller);
    QPointer<const QWidget> opener(context);
    (void)refreshQuietly(&controller);

    auto *content = new OrganizationScope(controller, new StoreSwitcherSheet(controller, theme));
    BottomSheetOptions options;
    options.maxFraction = switcherHeightFraction;
    options.transparentBackground = true;
    const Navigator::Result result = co_await showAppBottomSheet(context, content, options);
    if (!guard || !result)
        co_return;
    if (result->typeId() == QMetaType::Bool) {
        // Stays enabled while busy, but opens nothing then.
        if (opener && !controller.isBusy())
            openCreateShop(opener);
        co_return;
    }
    const QString id = result->toString();
    const std::optional<Organization> &active = controller.organization();
    if (active && active->id == id)
        co_return;
    (void)controller.selectOrganization(id);
}
