#include "features/purchase_orders/purchase_orders_screen.h"

#include "ui/widgets/varomint_native_ad.h"

#include "ui/widgets/label_factory.h"
#include "ui/widgets/scrollable_page.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/layout/list_screen_header.h"
#include "core/permissions/permission_map.h"
#include "core/purchase_orders/purchase_order_list_controller.h"
#include "core/session/store_session.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "features/purchase_orders/new_purchase_order_screen.h"
#include "features/purchase_orders/purchase_order_card.h"
#include "platform/ui/navigator.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

PurchaseOrdersScreen::PurchaseOrdersScreen(const StoreSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("purchaseOrdersScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pending = new QWidget(this);
    auto *pendingLayout = new QVBoxLayout(m_pending);
    pendingLayout->addWidget(new CircularProgressIndicator(AppTheme::current().colors().primary, m_pending), 0,
                             Qt::AlignCenter);
    layout->addWidget(m_pending);
}

void PurchaseOrdersScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_controller)
        initialize();
}

QList<PurchaseOrderCard *> PurchaseOrdersScreen::cards() const
{
    return m_cards ? m_cards->findChildren<PurchaseOrderCard *>(QString(), Qt::FindDirectChildrenOnly)
                   : QList<PurchaseOrderCard *>();
}

void PurchaseOrdersScreen::initialize()
{
    const AppTheme &theme = AppTheme::current();
    m_canManage = m_session.permissions().canManage(PermissionModule::Purchases);
    m_controller =
        new PurchaseOrderListController(m_session.repository<PurchaseOrderRepository>(), m_session.auth(), this);

    auto *content = new QWidget(this);
    QWidget *page = makeScrollablePage(content);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    QList<QWidget *> actions;
    if (m_canManage) {
        m_new = new QPushButton(QStringLiteral("New purchase order"));
        m_new->setObjectName(QStringLiteral("newPurchaseOrderButton"));
        m_new->setIcon(AppIcons::icon(QStringLiteral("add"), theme.colors().onPrimary));
        connect(m_new, &QPushButton::clicked, this, [this] { (void)createOrder(); });
        actions.append(m_new);
    }
    m_header = new ListScreenHeader(theme, QStringLiteral("Purchase Order"), QString(), actions, page);
    column->addWidget(m_header);
    column->addSpacing(12);

    m_error = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, page);
    m_error->setObjectName(QStringLiteral("purchaseOrdersError"));
    m_error->hide();
    column->addWidget(m_error);
    column->addSpacing(24);
    column->addWidget(new VaromintNativeAd(page));
    column->addSpacing(24);

    m_loading = new CircularProgressIndicator(theme.colors().primary, page);
    m_loading->setObjectName(QStringLiteral("purchaseOrdersLoading"));
    column->addWidget(m_loading, 0, Qt::AlignHCenter);

    m_cards = new QWidget(page);
    m_cardsLayout = new QVBoxLayout(m_cards);
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsLayout->setSpacing(8);
    column->addWidget(m_cards);

    m_empty = new QWidget(page);
    m_empty->setObjectName(QStringLiteral("purchaseOrdersEmpty"));
    auto *empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(0, 48, 0, 0);
    auto *icon = new QLabel(m_empty);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("shopping_cart_checkout"), 40, theme.colors().primary,
                                     AppIcons::Style::Outlined, devicePixelRatioF()));
    empty->addWidget(icon, 0, Qt::AlignHCenter);
    empty->addSpacing(16);
    QLabel *emptyTitle =
        createLabel(QStringLiteral("No purchase orders yet"), theme, {.role = AppTheme::TitleMedium}, m_empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyTitle);
    empty->addSpacing(4);
    QLabel *emptyText =
        createLabel(QStringLiteral("Save a purchase order to place with a supplier before goods arrive."), theme,
                    {.role = AppTheme::BodyMedium}, m_empty);
    emptyText->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyText);
    column->addWidget(m_empty);
    column->addStretch(1);

    layout()->replaceWidget(m_pending, content);
    delete m_pending;
    m_pending = nullptr;

    connect(m_controller, &PurchaseOrderListController::changed, this, &PurchaseOrdersScreen::refresh);
    refresh();
    (void)m_controller->load();
}

void PurchaseOrdersScreen::refresh()
{
    const AppTheme &theme = AppTheme::current();
    const QList<PurchaseListItem> &items = m_controller->items();
    m_header->setSubtitle(QString::number(m_controller->total()) + QStringLiteral(" purchase order(s)"));
    const std::optional<QString> error = m_controller->errorMessage();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_loading->setVisible(m_controller->isLoading() && items.isEmpty());
    // A failed load never reads as "nothing there".
    m_empty->setVisible(items.isEmpty() && !m_controller->isLoading() && !error);

    while (QLayoutItem *item = m_cardsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const PurchaseListItem &order : items) {
        PurchaseOrderCard::Action onConvert;
        PurchaseOrderCard::Action onDelete;
        if (m_canManage && !order.convertedToPurchaseId) {
            onConvert = [this, order] { (void)convertOrder(order); };
            onDelete = [this, order] { (void)deleteOrder(order); };
        }
        auto *card = new PurchaseOrderCard(theme, order, std::move(onConvert), std::move(onDelete), m_cards);
        card->setBusy(m_controller->isBusy(order.id));
        m_cardsLayout->addWidget(card);
    }
    m_cards->setVisible(!items.isEmpty());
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
        if (guard && !purchase && m_controller->errorMessage())
            showSnackBar(this, *m_controller->errorMessage());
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
        if (guard && !removed && m_controller->errorMessage())
            showSnackBar(this, *m_controller->errorMessage());
    } catch (...) {
        // The controller never raises; the dialog cannot fail.
    }
}

#include "moc_purchase_orders_screen.cpp"
