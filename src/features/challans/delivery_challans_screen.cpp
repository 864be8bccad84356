#include "features/challans/delivery_challans_screen.h"

#include "ui/widgets/search_field.h"
#include "ui/widgets/varomint_native_ad.h"
#include "core/auth/auth_controller.h"
#include "core/challans/delivery_challan_list_controller.h"
#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/scrollable_page.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/layout/list_screen_header.h"
#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "features/challans/delivery_challan_detail_screen.h"
#include "features/shared/document_card_delegate.h"
#include "features/challans/new_delivery_challan_screen.h"
#include "platform/ui/navigator.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

DeliveryChallansScreen::DeliveryChallansScreen(const StoreSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("deliveryChallansScreen"));
    m_pending = new QWidget(this);
    auto *pendingLayout = new QVBoxLayout(m_pending);
    pendingLayout->addWidget(new CircularProgressIndicator(AppTheme::current().colors().primary, m_pending), 0,
                             Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pending);
}

void DeliveryChallansScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_controller)
        initialize();
}

void DeliveryChallansScreen::initialize()
{
    const AppTheme &theme = AppTheme::current();
    const bool canManage = m_session.permissions().canManage(PermissionModule::Billing);
    m_controller = new DeliveryChallanListController(m_session.repository<DeliveryChallanRepository>(),
                                                     m_session.auth(), m_session.clock(), this);

    auto *content = new QWidget(this);
    QWidget *page = makeScrollablePage(content);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    QList<QWidget *> actions;
    if (canManage) {
        auto *add = new QPushButton(QStringLiteral("New delivery challan"));
        add->setObjectName(QStringLiteral("newDeliveryChallanButton"));
        add->setIcon(AppIcons::icon(QStringLiteral("add"), theme.colors().onPrimary));
        connect(add, &QPushButton::clicked, this, [this] { (void)openNewChallan(); });
        actions << add;
    }
    m_header = new ListScreenHeader(theme, QStringLiteral("Delivery Challan"), QString(), actions, page);
    column->addWidget(m_header);
    column->addSpacing(16);

    m_search = new SearchField(theme, QStringLiteral("Search by challan number or customer"), QStringLiteral("challanSearchField"), page);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_controller->setSearch(text); });
    column->addWidget(m_search);

    m_error = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, page);
    m_error->setObjectName(QStringLiteral("challansError"));
    m_error->setContentsMargins(0, 8, 0, 0);
    column->addWidget(m_error);
    column->addSpacing(8);
    column->addWidget(new VaromintNativeAd(page));

    m_model = new QStandardItemModel(this);
    m_delegate = new DocumentCardDelegate(theme, this);
    m_list = DocumentCardDelegate::createList(QStringLiteral("challanList"), m_model, m_delegate, page);
    connect(m_delegate, &DocumentCardDelegate::opened, this, [this](int row) {
        if (m_controller && row >= 0 && row < m_controller->items().size())
            (void)openChallan(m_controller->items().at(row).id);
    });
    column->addWidget(m_list);

    m_loading = new CircularProgressIndicator(theme.colors().primary, page);
    m_loading->setObjectName(QStringLiteral("challansLoading"));
    column->addWidget(m_loading, 0, Qt::AlignHCenter);

    m_empty = new QWidget(page);
    m_empty->setObjectName(QStringLiteral("challansEmpty"));
    auto *empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(0, 48, 0, 0);
    auto *icon = new QLabel(m_empty);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("local_shipping"), 40, theme.colors().primary,
                                     AppIcons::Style::Outlined, devicePixelRatioF()));
    empty->addWidget(icon, 0, Qt::AlignHCenter);
    empty->addSpacing(16);
    QLabel *emptyTitle =
        createLabel(QStringLiteral("No delivery challans yet"), theme, {.role = AppTheme::TitleMedium}, m_empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyTitle);
    QLabel *emptyBody = createLabel(QStringLiteral("Record goods leaving the shop before the invoice is ready."),
                                    theme, {.role = AppTheme::BodyMedium, .color = TextColor::Muted}, m_empty);
    emptyBody->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyBody);
    column->addWidget(m_empty);
    column->addStretch(1);

    layout()->replaceWidget(m_pending, content);
    delete m_pending;
    m_pending = nullptr;

    connect(m_controller, &DeliveryChallanListController::changed, this, &DeliveryChallansScreen::refresh);
    refresh();
    (void)m_controller->load();
}

void DeliveryChallansScreen::refresh()
{
    const DeliveryChallanListController &controller = *m_controller;
    m_header->setSubtitle(QString::number(controller.total()) + QStringLiteral(" delivery challan(s)"));
    const std::optional<QString> error = controller.errorMessage();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());

    m_model->clear();
    for (const DeliveryChallanListItem &challan : controller.items()) {
        auto *item = new QStandardItem(challan.challanNumber);
        item->setData(challan.customerName.value_or(QStringLiteral("Walk-in")) + QStringLiteral(" · ") +
                          QString::number(challan.itemCount) + QStringLiteral(" item(s) · ") +
                          shortDateText(istDate(challan.challanDate)),
                      DocumentCardDelegate::SubtitleRole);
        if (challan.status == QLatin1String("CONVERTED"))
            item->setData(true, DocumentCardDelegate::CheckRole);
        else
            item->setData(challan.status, DocumentCardDelegate::ChipRole);
        m_model->appendRow(item);
    }
    DocumentCardDelegate::fitHeight(m_list);
    const bool hasRows = !controller.items().isEmpty();
    m_list->setVisible(hasRows);
    m_loading->setVisible(controller.isLoading() && !hasRows);
    // A failed load is not an empty list.
    m_empty->setVisible(!controller.isLoading() && !hasRows && !error);
}

QCoro::Task<> DeliveryChallansScreen::openChallan(QString challanId)
{
    QPointer<DeliveryChallansScreen> guard(this);
    co_await pushPage(this, new DeliveryChallanDetailScreen(m_session, challanId));
    if (guard && m_controller)
        co_await m_controller->load();
}

QCoro::Task<> DeliveryChallansScreen::openNewChallan()
{
    QPointer<DeliveryChallansScreen> guard(this);
    co_await pushPage(this, new NewDeliveryChallanScreen(m_session));
    if (guard && m_controller)
        co_await m_controller->load();
}

#include "moc_delivery_challans_screen.cpp"
