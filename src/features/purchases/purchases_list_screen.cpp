#include "features/purchases/purchases_list_screen.h"

#include "ui/widgets/search_field.h"
#include "ui/widgets/varomint_native_ad.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/scrollable_page.h"
#include "core/common/user_error_text.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/layout/list_screen_header.h"
#include "core/permissions/permission_map.h"
#include "core/purchases/purchase_list_controller.h"
#include "core/session/store_session.h"
#include "ui/theme/app_icons.h"
#include "features/purchases/purchase_card_delegate.h"
#include "features/purchases/purchase_detail_screen.h"
#include "features/purchases/purchase_entry_screen.h"
#include "features/purchases/purchase_list_model.h"
#include "platform/ui/navigator.h"
#include "features/purchases/purchases_pages.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

PurchasesListScreen::PurchasesListScreen(const StoreSession &session, ImportOpener importOpener, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_importOpener(importOpenerOrWizard(std::move(importOpener), session))
{
    setObjectName(QStringLiteral("purchasesListScreen"));
    m_pending = new QWidget(this);
    auto *pendingLayout = new QVBoxLayout(m_pending);
    pendingLayout->addWidget(new CircularProgressIndicator(AppTheme::current().colors().primary, m_pending), 0,
                             Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pending);
}

PurchasesListScreen::~PurchasesListScreen()
{
    if (m_controller)
        m_controller->dispose();
}

void PurchasesListScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_controller)
        initialize();
}

void PurchasesListScreen::initialize()
{
    const AppTheme &theme = AppTheme::current();
    const bool canManage = m_session.permissions().canManage(PermissionModule::Purchases);
    m_controller = new PurchaseListController(m_session.repository<PurchaseRepository>(), m_session.auth(),
                                              m_session.clock(), this);
    m_model = new PurchaseListModel(this);
    m_delegate = new PurchaseCardDelegate(theme, this);

    auto *content = new QWidget(this);
    QWidget *page = makeScrollablePage(content);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    QList<QWidget *> actions;
    if (canManage) {
        auto *import = new QPushButton(QStringLiteral("Bulk import"));
        import->setObjectName(QStringLiteral("bulkImportButton"));
        import->setProperty("variant", QStringLiteral("secondary"));
        import->setIcon(AppIcons::icon(QStringLiteral("upload"), theme.colors().primary));
        connect(import, &QPushButton::clicked, this, [this] { (void)showImportSheet(); });
        auto *add = new QPushButton(QStringLiteral("New purchase"));
        add->setObjectName(QStringLiteral("newPurchaseButton"));
        add->setIcon(AppIcons::icon(QStringLiteral("add"), theme.colors().onPrimary));
        connect(add, &QPushButton::clicked, this, [this] { (void)openNewPurchase(); });
        actions = {import, add};
    }
    m_header = new ListScreenHeader(theme, QStringLiteral("Purchases"), QString(), actions, page);
    column->addWidget(m_header);
    column->addSpacing(16);

    m_search = new SearchField(theme, QStringLiteral("Search supplier name or reference number"), QStringLiteral("purchaseSearch"), page);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_controller->setSearch(text); });
    column->addWidget(m_search);

    m_error = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, page);
    m_error->setObjectName(QStringLiteral("purchasesError"));
    m_error->setContentsMargins(0, 12, 0, 0);
    m_error->hide();
    column->addWidget(m_error);
    column->addWidget(new VaromintNativeAd(page));
    column->addSpacing(16);

    m_list = new QListView(page);
    m_list->setObjectName(QStringLiteral("purchaseList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    column->addWidget(m_list);
    connect(m_delegate, &PurchaseCardDelegate::opened, this,
            [this](int row) { (void)openPurchase(m_model->itemAt(row).id); });

    m_loading = new CircularProgressIndicator(theme.colors().primary, page);
    m_loading->setObjectName(QStringLiteral("purchasesLoading"));
    column->addStretch(1);
    column->addWidget(m_loading, 0, Qt::AlignHCenter);

    m_empty = new QWidget(page);
    m_empty->setObjectName(QStringLiteral("purchasesEmpty"));
    auto *empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(0, 0, 0, 0);
    empty->setSpacing(8);
    auto *icon = new QLabel(m_empty);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("local_shipping"), 40, theme.colors().primary,
                                     AppIcons::Style::Filled, devicePixelRatioF()));
    empty->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel *emptyTitle = createLabel(QStringLiteral("No purchases yet"), theme, {.role = AppTheme::TitleMedium}, m_empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyTitle);
    QLabel *emptyBody = createLabel(QStringLiteral("Record a purchase from a supplier to see it here."), theme,
                                    {.role = AppTheme::BodyMedium}, m_empty);
    emptyBody->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyBody);
    column->addWidget(m_empty);
    column->addStretch(1);

    layout()->replaceWidget(m_pending, content);
    delete m_pending;
    m_pending = nullptr;

    connect(m_controller, &PurchaseListController::changed, this, &PurchasesListScreen::refresh);
    refresh();
    (void)m_controller->load();
}

void PurchasesListScreen::refresh()
{
    const PurchaseListController &controller = *m_controller;
    m_header->setSubtitle(QString::number(controller.total()) + QStringLiteral(" purchase(s)"));
    const std::optional<QString> error = controller.error();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());

    m_model->setItems(controller.items());
    const bool hasItems = !controller.items().isEmpty();
    // The page scrolls as a whole, so the list is as tall as its cards.
    m_list->setFixedHeight(int(controller.items().size())
                           * (PurchaseCardDelegate::kCardHeight + PurchaseCardDelegate::kCardGap));
    m_list->setVisible(hasItems);
    m_loading->setVisible(controller.isLoading() && !hasItems);
    // A failed load is not "no purchases": the error line speaks instead.
    m_empty->setVisible(!controller.isLoading() && !hasItems && !error);
}

QCoro::Task<> PurchasesListScreen::openPurchase(QString purchaseId)
{
    QPointer<PurchasesListScreen> guard(this);
    try {
        co_await openPurchaseDetailScreen(this, m_session, purchaseId);
        if (guard)
            co_await m_controller->load();
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

QCoro::Task<> PurchasesListScreen::openNewPurchase()
{
    QPointer<PurchasesListScreen> guard(this);
    try {
        co_await openPurchaseEntryScreen(this, m_session, std::nullopt);
        if (guard)
            co_await m_controller->load();
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

QCoro::Task<> PurchasesListScreen::showImportSheet()
{
    QPointer<PurchasesListScreen> guard(this);
    try {
        const QString entity = QStringLiteral("purchases");
        const QString label = QStringLiteral("Purchases");
        const std::optional<ImportResult> result = co_await m_importOpener(this, entity, label);
        if (guard && result && result->changedRecords())
            co_await m_controller->load();
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

#include "moc_purchases_list_screen.cpp"
