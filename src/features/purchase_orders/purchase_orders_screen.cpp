#include "features/purchase_orders/purchase_orders_screen.h"

#include "ui/layout/list_page.h"
#include "core/permissions/permission_map.h"
#include "core/purchase_orders/purchase_order_list_controller.h"
#include "core/session/store_session.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/row_widget_view.h"
#include "features/purchase_orders/new_purchase_order_screen.h"
#include "features/purchase_orders/purchase_order_card.h"
#include "platform/ui/navigator.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString errorName = QStringLiteral("purchaseOrdersError");
const QString emptyName = QStringLiteral("purchaseOrdersEmpty");

} // namespace

PurchaseOrdersScreen::PurchaseOrdersScreen(const StoreSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("purchaseOrdersScreen"));
    m_canManage = m_session.permissions().canManage(PermissionModule::Purchases);
    m_controller =
        new PurchaseOrderListController(m_session.repository<PurchaseOrderRepository>(), m_session.auth(), this);

    QList<QWidget *> actions;
    if (m_canManage) {
        m_new = ListPage::action(QStringLiteral("New purchase order"), QStringLiteral("add"),
                                 QStringLiteral("newPurchaseOrderButton"), ListPage::ActionStyle::Filled);
        connect(m_new, &QPushButton::clicked, this, [this] { (void)createOrder(); });
        actions.append(m_new);
    }
    m_page = new ListPage(
        *m_controller,
        {.title = QStringLiteral("Purchase Order"),
         .actions = actions,
         .listName = QStringLiteral("purchaseOrderList"),
         .errorName = errorName,
         .loadingName = QStringLiteral("purchaseOrdersLoading"),
         .emptyName = emptyName,
         .empty = {.icon = QStringLiteral("shopping_cart_checkout"),
                   .iconStyle = AppIcons::Style::Outlined,
                   .title = QStringLiteral("No purchase orders yet"),
                   .body = QStringLiteral("Save a purchase order to place with a supplier before goods arrive."),
                   .topMargin = 48}},
        this);
    m_rows = m_page->setWidgetRows([this](int row) { return card(row); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    connect(m_controller, &PurchaseOrderListController::changed, this, &PurchaseOrdersScreen::refresh);
    refresh();
}

QLabel *PurchaseOrdersScreen::errorLabel() const
{
    return m_page->findChild<QLabel *>(errorName);
}

QWidget *PurchaseOrdersScreen::emptyState() const
{
    return m_page->findChild<QWidget *>(emptyName);
}

QList<PurchaseOrderCard *> PurchaseOrdersScreen::cards() const
{
    QList<PurchaseOrderCard *> built;
    for (int row = 0; row < m_rows->model()->rowCount(); ++row) {
        if (PurchaseOrderCard *card = builtCard(row))
            built.append(card);
    }
    return built;
}

PurchaseOrderCard *PurchaseOrdersScreen::builtCard(int row) const
{
    return qobject_cast<PurchaseOrderCard *>(m_rows->indexWidget(m_rows->model()->index(row, 0)));
}

QWidget *PurchaseOrdersScreen::card(int row)
{
    const PurchaseListItem order = m_controller->items().at(row);
    PurchaseOrderCard::Action onConvert;
    PurchaseOrderCard::Action onDelete;
    if (m_canManage && !order.convertedToPurchaseId) {
        onConvert = [this, order] { (void)convertOrder(order); };
        onDelete = [this, order] { (void)deleteOrder(order); };
    }
    auto *card = new PurchaseOrderCard(AppTheme::current(), order, std::move(onConvert), std::move(onDelete));
    card->setBusy(m_controller->isBusy(order.id));
    return card;
}

void PurchaseOrdersScreen::refresh()
{
    m_page->setSubtitle(ListPage::countText(m_controller->total(), QStringLiteral("purchase order")));
    // The page has followed the rows already; a conversion or deletion on its way locks its card.
    const QList<PurchaseListItem> &items = m_controller->items();
    for (int row = 0; row < m_rows->model()->rowCount() && row < items.size(); ++row) {
        if (PurchaseOrderCard *card = builtCard(row))
            card->setBusy(m_controller->isBusy(items.at(row).id));
    }
}

QCoro::Task<> PurchaseOrdersScreen::createOrder()
{
    QPointer<PurchaseOrdersScreen> guard(this);
    try {
        co_await openNewPurchaseOrderScreen(this, m_session);
        if (!guard)
            co_return;
        // Whatever the page returned, even nothing.
        co_await m_controller->load();
    } catch (...) {
        // The page and the load keep their own errors.
    }
}

QCoro::Task<> PurchaseOrdersScreen::convertOrder(PurchaseListItem order)
{
    QPointer<PurchaseOrdersScreen> guard(this);
    try {
        const QString title = QStringLiteral("Convert %1 to a purchase?").arg(PurchaseOrderCard::titleOf(order));
        const QString text =
            QStringLiteral("This claims a real reference number and adds stock for every item on this order.");
        const bool confirmed =
            co_await askToConfirm(this, title, text, QStringLiteral("Convert"), ConfirmDialog::Tone::Normal);
        if (!guard || !confirmed || m_controller->isBusy(order.id))
            co_return;
        const std::optional<Purchase> purchase = co_await m_controller->convert(order.id);
        if (guard && !purchase && m_controller->error())
            showSnackBar(this, *m_controller->error());
    } catch (...) {
        // The controller never raises; the dialog cannot fail.
    }
}

QCoro::Task<> PurchaseOrdersScreen::deleteOrder(PurchaseListItem order)
{
    QPointer<PurchaseOrdersScreen> guard(this);
    try {
        const QString name = PurchaseOrderCard::titleOf(order);
        const bool confirmed = co_await confirmDeletion(this, QStringLiteral("Delete purchase order?"), name);
        if (!guard || !confirmed || m_controller->isBusy(order.id))
            co_return;
        const bool removed = co_await m_controller->remove(order.id);
        if (guard && !removed && m_controller->error())
            showSnackBar(this, *m_controller->error());
    } catch (...) {
        // The controller never raises; the dialog cannot fail.
    }
}

#include "moc_purchase_orders_screen.cpp"
