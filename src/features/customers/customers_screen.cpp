#include "features/customers/customers_screen.h"

#include "core/ads/varomint_native_ad.h"
#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/auth/auth_scope.h"
#include "core/common/label_factory.h"
#include "core/common/scrollable_page.h"
#include "core/common/user_error_text.h"
#include "core/customer/customer_controller.h"
#include "core/layout/circular_progress_indicator.h"
#include "core/layout/list_screen_header.h"
#include "core/organization/organization_scope.h"
#include "core/permissions/permission_map.h"
#include "core/theme/app_icons.h"
#include "features/customers/customer_form_dialog.h"
#include "features/customers/customer_list_model.h"
#include "features/customers/party_ledger_sheet.h"
#include "features/import/import_wizard_sheet.h"
#include "platform/ui/navigator.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The delete confirmation; answers true through its route for "Delete".
QWidget *deleteConfirmation(const Customer &customer, const AppTheme &theme)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("deleteCustomerDialog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    column->addWidget(createLabel(QStringLiteral("Delete customer?"), theme, {.role = AppTheme::TitleLarge}, content));
    column->addWidget(createLabel(QStringLiteral("This will permanently delete \"") + customer.name +
                                      QStringLiteral("\"."),
                                  theme, {.role = AppTheme::BodyMedium}, content));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), content);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setProperty("variant", QStringLiteral("text"));
    QObject::connect(cancel, &QPushButton::clicked, content, [content] { Navigator::popRoute(content, false); });
    auto *remove = new QPushButton(QStringLiteral("Delete"), content);
    remove->setObjectName(QStringLiteral("deleteButton"));
    remove->setProperty("variant", QStringLiteral("danger"));
    QObject::connect(remove, &QPushButton::clicked, content, [content] { Navigator::popRoute(content, true); });
    buttons->addWidget(cancel);
    buttons->addWidget(remove);
    column->addLayout(buttons);
    return content;
}

QPushButton *headerAction(const QString &text, const QString &icon, const QString &name, bool outlined,
                          const AppTheme &theme)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    const QColor color = outlined ? theme.colors().secondaryText : theme.colors().onPrimary;
    button->setIcon(AppIcons::icon(icon, color));
    if (outlined)
        button->setProperty("variant", QStringLiteral("secondary"));
    return button;
}

} // namespace

CustomersScreen::CustomersScreen(QString baseUrl, ImportOpener importOpener, QWidget *parent)
    : QWidget(parent)
    , m_baseUrl(std::move(baseUrl))
    , m_importOpener(importOpener ? std::move(importOpener) : ImportOpener(static_cast<QCoro::Task<std::optional<ImportResult>> (*)(const QWidget *, QString, QString)>(
                                                     showImportWizardSheet)))
{
    setObjectName(QStringLiteral("customersScreen"));
    // Until the session is at hand: a ring in the middle.
    m_pending = new QWidget(this);
    auto *pendingLayout = new QVBoxLayout(m_pending);
    pendingLayout->addWidget(new CircularProgressIndicator(AppTheme::current().colors().primary, m_pending), 0,
                             Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pending);
}

void CustomersScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_controller)
        initialize();
}

void CustomersScreen::initialize()
{
    const AppTheme &theme = AppTheme::current();
    AuthController &auth = AuthScope::of(this);
    const bool canManage = OrganizationScope::permissions(this).canManage(PermissionModule::Customers);
    m_controller = new CustomerController(CustomerRepository(ApiClient(createResilientClient(), m_baseUrl)), auth,
                                          this);

    m_content = new QWidget(this);
    QWidget *page = makeScrollablePage(m_content);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    QList<QWidget *> actions;
    if (canManage) {
        QPushButton *import = headerAction(QStringLiteral("Bulk import"), QStringLiteral("upload_file"),
                                           QStringLiteral("bulkImportButton"), true, theme);
        connect(import, &QPushButton::clicked, this, [this] { (void)showImportSheet(); });
        QPushButton *add = headerAction(QStringLiteral("Add customer"), QStringLiteral("person_add"),
                                        QStringLiteral("addCustomerButton"), false, theme);
        connect(add, &QPushButton::clicked, this, [this] { (void)showCustomerDialog(std::nullopt); });
        actions = {import, add};
    }
    m_header = new ListScreenHeader(theme, QStringLiteral("Customers"), QString(), actions, page);
    column->addWidget(m_header);
    column->addSpacing(24);

    m_search = new QLineEdit(page);
    m_search->setObjectName(QStringLiteral("customerSearchField"));
    m_search->setPlaceholderText(QStringLiteral("Search by name, phone, or email"));
    m_search->setAccessibleName(QStringLiteral("Search by name, phone, or email"));
    m_search->addAction(AppIcons::icon(QStringLiteral("search"), theme.colors().mutedText), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::returnPressed, this, &CustomersScreen::submitSearch);
    column->addWidget(m_search);

    m_error = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, page);
    m_error->setObjectName(QStringLiteral("customersError"));
    m_error->setContentsMargins(0, 16, 0, 0);
    m_error->hide();
    column->addWidget(m_error);
    column->addSpacing(24);
    column->addWidget(new VaromintNativeAd(page));
    column->addSpacing(24);

    m_model = new CustomerListModel(this);
    m_delegate = new CustomerCardDelegate(theme, this);
    m_delegate->setCanManage(canManage);
    connect(m_delegate, &CustomerCardDelegate::actionRequested, this, &CustomersScreen::onCardAction);
    m_list = new QListView(page);
    m_list->setObjectName(QStringLiteral("customerList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setMouseTracking(true);
    // The page scrolls, the list does not: it is as tall as its cards.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    column->addWidget(m_list);
    column->addStretch(1);

    m_loading = new CircularProgressIndicator(theme.colors().primary, page);
    m_loading->setObjectName(QStringLiteral("customersLoading"));
    column->addWidget(m_loading, 0, Qt::AlignHCenter);

    m_empty = new QWidget(page);
    m_empty->setObjectName(QStringLiteral("customersEmpty"));
    auto *empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(0, 0, 0, 0);
    empty->setSpacing(0);
    auto *icon = new QLabel(m_empty);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("people"), 40, theme.colors().primary, AppIcons::Style::Filled,
                                     devicePixelRatioF()));
    empty->addWidget(icon, 0, Qt::AlignHCenter);
    empty->addSpacing(16);
    QLabel *emptyTitle = createLabel(QStringLiteral("No customers yet"), theme, {.role = AppTheme::TitleMedium}, m_empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyTitle);
    empty->addSpacing(4);
    QLabel *emptyBody = createLabel(QStringLiteral("Add your first customer to start billing them."), theme,
                                    {.role = AppTheme::BodyMedium}, m_empty);
    emptyBody->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyBody);
    column->addWidget(m_empty);
    column->addStretch(1);

    layout()->replaceWidget(m_pending, m_content);
    delete m_pending;
    m_pending = nullptr;

    connect(m_controller, &CustomerController::changed, this, &CustomersScreen::refresh);
    refresh();
    (void)m_controller->load();
}

void CustomersScreen::refresh()
{
    const CustomerController &controller = *m_controller;
    m_header->setSubtitle(QString::number(controller.total()) + QStringLiteral(" customer(s)"));
    const std::optional<QString> error = controller.error();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());

    if (m_model->customers() != controller.customers())
        m_model->setCustomers(controller.customers());
    const bool hasCustomers = !controller.customers().isEmpty();
    m_list->setFixedHeight(int(controller.customers().size())
                           * (CustomerCardDelegate::kCardHeight + CustomerCardDelegate::kCardGap));
    m_list->setVisible(hasCustomers);
    m_loading->setVisible(controller.isLoading() && !hasCustomers);
    // A failed load is not "nothing there": the error line speaks instead.
    m_empty->setVisible(!controller.isLoading() && !hasCustomers && !error);
}

void CustomersScreen::submitSearch()
{
    (void)m_controller->search(m_search->text().trimmed());
}

void CustomersScreen::onCardAction(CustomerCardDelegate::Action action, int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const Customer customer = m_model->customerAt(row);
    switch (action) {
    case CustomerCardDelegate::Action::Ledger:
        (void)openLedger(customer);
        break;
    case CustomerCardDelegate::Action::Edit:
        (void)showCustomerDialog(customer);
        break;
    case CustomerCardDelegate::Action::Delete:
        (void)confirmDelete(customer);
        break;
    }
}

QCoro::Task<> CustomersScreen::showCustomerDialog(std::optional<Customer> editing)
{
    QPointer<CustomersScreen> guard(this);
    try {
        co_await ::showCustomerDialog(this, *m_controller, std::move(editing));
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

QCoro::Task<> CustomersScreen::confirmDelete(Customer customer)
{
    QPointer<CustomersScreen> guard(this);
    try {
        QWidget *dialog = deleteConfirmation(customer, AppTheme::current());
        const DialogOptions options;
        const Navigator::Result answer = co_await showAppDialog(this, dialog, options);
        if (!guard || !answer || !answer->toBool())
            co_return;
        const bool deleted = co_await m_controller->deleteCustomer(customer.id);
        if (!guard || deleted)
            co_return;
        if (const std::optional<QString> error = m_controller->error())
            ::showSnackBar(this, *error);
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

QCoro::Task<> CustomersScreen::showImportSheet()
{
    QPointer<CustomersScreen> guard(this);
    try {
        const QString entity = QStringLiteral("customers");
        const QString label = QStringLiteral("Customers");
        const std::optional<ImportResult> result = co_await m_importOpener(this, entity, label);
        if (!guard || !result || !result->changedRecords())
            co_return;
        co_await m_controller->load();
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

QCoro::Task<> CustomersScreen::openLedger(Customer customer)
{
    QPointer<CustomersScreen> guard(this);
    try {
        co_await showPartyLedgerSheet(this, std::move(customer));
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

#include "moc_customers_screen.cpp"
