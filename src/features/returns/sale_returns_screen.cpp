#include "features/returns/sale_returns_screen.h"

#include "core/ads/varomint_native_ad.h"
#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/auth/auth_controller.h"
#include "core/auth/auth_scope.h"
#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "core/common/label_factory.h"
#include "core/common/number_format.h"
#include "core/common/scrollable_page.h"
#include "core/layout/circular_progress_indicator.h"
#include "core/layout/list_screen_header.h"
#include "core/organization/organization_scope.h"
#include "core/permissions/permission_map.h"
#include "core/returns/return_list_controller.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/billing/bill_detail_screen.h"
#include "features/challans/document_card_delegate.h"
#include "features/returns/find_invoice_for_return_screen.h"
#include "platform/ui/navigator.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

SaleReturnsScreen::SaleReturnsScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("saleReturnsScreen"));
    m_pending = new QWidget(this);
    auto *pendingLayout = new QVBoxLayout(m_pending);
    pendingLayout->addWidget(new CircularProgressIndicator(AppTheme::current().colors().primary, m_pending), 0,
                             Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pending);
}

void SaleReturnsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_controller)
        initialize();
}

void SaleReturnsScreen::initialize()
{
    const AppTheme &theme = AppTheme::current();
    AuthController &auth = AuthScope::of(this);
    const bool canManage = OrganizationScope::permissions(this).canManage(PermissionModule::Billing);
    m_controller =
        new ReturnListController(ReturnRepository(ApiClient(createResilientClient(), auth.apiBaseUrl())), auth, this);

    auto *content = new QWidget(this);
    QWidget *page = makeScrollablePage(content);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    QList<QWidget *> actions;
    if (canManage) {
        auto *add = new QPushButton(QStringLiteral("New return"));
        add->setObjectName(QStringLiteral("newReturnButton"));
        add->setIcon(AppIcons::icon(QStringLiteral("add"), theme.colors().onPrimary));
        connect(add, &QPushButton::clicked, this, [this] { (void)openFinder(); });
        actions << add;
    }
    m_header = new ListScreenHeader(theme, QStringLiteral("Sale Return"), QString(), actions, page);
    column->addWidget(m_header);
    m_error = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, page);
    m_error->setObjectName(QStringLiteral("returnsError"));
    m_error->setContentsMargins(0, 8, 0, 0);
    column->addWidget(m_error);
    column->addSpacing(8);
    column->addWidget(new VaromintNativeAd(page));

    m_model = new QStandardItemModel(this);
    m_delegate = new DocumentCardDelegate(theme, this);
    m_list = DocumentCardDelegate::createList(QStringLiteral("returnList"), m_model, m_delegate, page);
    connect(m_delegate, &DocumentCardDelegate::opened, this, [this](int row) {
        if (m_controller && row >= 0 && row < m_controller->items().size())
            (void)openBillDetailScreen(this, m_controller->items().at(row).billId);
    });
    column->addWidget(m_list);

    m_loading = new CircularProgressIndicator(theme.colors().primary, page);
    m_loading->setObjectName(QStringLiteral("returnsLoading"));
    column->addWidget(m_loading, 0, Qt::AlignHCenter);

    m_empty = new QWidget(page);
    m_empty->setObjectName(QStringLiteral("returnsEmpty"));
    auto *empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(0, 48, 0, 0);
    auto *icon = new QLabel(m_empty);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("assignment_return"), 40, theme.colors().primary,
                                     AppIcons::Style::Outlined, devicePixelRatioF()));
    empty->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel *title = createLabel(QStringLiteral("No sale returns yet"), theme, {.role = AppTheme::TitleMedium}, m_empty);
    title->setAlignment(Qt::AlignCenter);
    empty->addWidget(title);
    QLabel *hint = createLabel(QStringLiteral("Tap \"New return\" to find an invoice and record one."), theme,
                               {.role = AppTheme::BodyMedium, .color = TextColor::Muted}, m_empty);
    hint->setAlignment(Qt::AlignCenter);
    empty->addWidget(hint);
    column->addWidget(m_empty);
    column->addStretch(1);

    layout()->replaceWidget(m_pending, content);
    delete m_pending;
    m_pending = nullptr;

    connect(m_controller, &ReturnListController::changed, this, &SaleReturnsScreen::refresh);
    refresh();
    (void)m_controller->load();
}

void SaleReturnsScreen::refresh()
{
    const ReturnListController &controller = *m_controller;
    m_header->setSubtitle(QString::number(controller.items().size()) + QStringLiteral(" return(s)"));
    const std::optional<QString> error = controller.errorMessage();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_model->clear();
    for (const ReturnResult &recorded : controller.items()) {
        auto *item = new QStandardItem(QStringLiteral("Invoice ") + recorded.invoiceNumber);
        item->setData(recorded.customerName.value_or(QStringLiteral("Walk-in")) + QStringLiteral(" · ") +
                          recorded.reason + QStringLiteral(" · ") + shortDateText(istDate(recorded.createdAt)),
                      DocumentCardDelegate::SubtitleRole);
        item->setData(formatMoney(recorded.totalRefundAmount), DocumentCardDelegate::TrailingRole);
        item->setData(recorded.isAccountRefund() ? QStringLiteral("Refunded to account")
                                                 : QStringLiteral("Credit note issued"),
                      DocumentCardDelegate::TrailingDetailRole);
        m_model->appendRow(item);
    }
    DocumentCardDelegate::fitHeight(m_list);
    const bool hasRows = !controller.items().isEmpty();
    m_list->setVisible(hasRows);
    m_loading->setVisible(controller.isLoading() && !hasRows);
    // A failed load is not "no returns".
    m_empty->setVisible(!controller.isLoading() && !hasRows && !error);
}

QCoro::Task<> SaleReturnsScreen::openFinder()
{
    QPointer<SaleReturnsScreen> guard(this);
    co_await pushPage(this, new FindInvoiceForReturnScreen);
    if (guard && m_controller)
        co_await m_controller->load();
}

#include "moc_sale_returns_screen.cpp"
