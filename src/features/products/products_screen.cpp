/*
 * Joins the product controller to a searchable list of cards and to the dialogs opened from it.
 * User input goes to the controller or starts a coroutine, and the controller's changed signal
 * leads back to refresh, which brings buttons, count, cards and filter up to date. Copies of the
 * last shown lists tell refresh whether the cards need rebuilding. The coroutines are started and
 * their tasks dropped, so each catches its own exceptions and those that touch the screen after a
 * wait check that it still exists.
 */
#include "features/products/products_screen.h"

#include "ui/widgets/search_field.h"

#include "ui/layout/list_page.h"
#include "ui/layout/list_screen_header.h"
#include "ui/layout/titled_page.h"
#include "core/organization/organization_controller.h"
#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/shell/organization_scope.h"
#include "features/products/product_card_delegate.h"
#include "features/products/product_form_dialog.h"
#include "features/products/product_list_model.h"
#include "features/products/products_pages.h"
#include "features/products/stock_history_sheet.h"
#include "platform/ui/navigator.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

// Builds the widgets first, then connects them, and refreshes last, so that the first refresh
// finds everything it touches. The controller is a child of the screen and goes with it.
ProductsScreen::ProductsScreen(const StoreSession &session, ImportOpener importOpener, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_importOpener(importOpenerOrWizard(std::move(importOpener), session))
    , m_controller(new ProductController(session.repository<ProductRepository>(),
                                         session.repository<CategoryRepository>(), session.auth(), this))
    , m_organization(&session.organization())
{
    setObjectName(QStringLiteral("productsScreen"));
    const AppTheme &theme = AppTheme::current();

    m_import = ListPage::action(QStringLiteral("Bulk import"), QStringLiteral("upload_file"),
                                QStringLiteral("bulkImportButton"), ListPage::ActionStyle::Outlined);
    m_add = ListPage::action(QStringLiteral("Add product"), QStringLiteral("add"), QStringLiteral("addProductButton"),
                             ListPage::ActionStyle::Filled);
    m_page = new ListPage(*m_controller,
                          {.title = QStringLiteral("Products"),
                           .actions = {m_import, m_add},
                           .listName = QStringLiteral("productList"),
                           .errorName = QStringLiteral("errorLine"),
                           .loadingName = QStringLiteral("productsLoading"),
                           .emptyName = QStringLiteral("emptyState"),
                           .empty = {.icon = QStringLiteral("inventory_2"),
                                     .iconStyle = AppIcons::Style::Rounded,
                                     .iconSize = 48,
                                     .title = QStringLiteral("No products yet"),
                                     .body = QStringLiteral("Add your first product, or bulk-import from a CSV/Excel file.")}},
                          this);
    m_page->header()->setObjectName(QStringLiteral("header"));

    auto *searchRow = new QWidget(m_page);
    auto *searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->setSpacing(12);
    m_search = new SearchField(theme, QStringLiteral("Search by name or SKU"), QStringLiteral("productSearch"), searchRow);
    searchLayout->addWidget(m_search, 1);
    m_filter = new QComboBox(searchRow);
    m_filter->setObjectName(QStringLiteral("categoryFilter"));
    m_filter->setAccessibleName(QStringLiteral("Category"));
    m_filter->setPlaceholderText(QStringLiteral("All categories"));
    m_filter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Stays hidden until refreshFilter has categories to offer.
    m_filter->hide();
    searchLayout->addWidget(m_filter);
    m_page->addFilter(searchRow);
    m_page->header()->placeActionsAfter(m_search);

    m_model = new ProductListModel(this);
    m_delegate = new ProductCardDelegate(theme, this);
    m_list = m_page->setPaintedRows(m_model, m_delegate);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    // The search runs on Return, not on each key typed; an emptied field sends an empty search.
    connect(m_search, &QLineEdit::returnPressed, this,
            [this] { (void)m_controller->search(m_search->text().trimmed()); });
    // activated comes from a user's choice only, so setting the index in refreshFilter does not
    // filter again.
    connect(m_filter, &QComboBox::activated, this, [this](int index) {
        // "All categories" is added without data, so its QVariant is invalid and becomes nullopt,
        // meaning no filter.
        const QVariant id = m_filter->itemData(index);
        const std::optional<QString> categoryId = id.isValid() ? std::optional(id.toString()) : std::nullopt;
        (void)m_controller->filterByCategory(categoryId);
    });
    connect(m_add, &QPushButton::clicked, this, [this] { (void)showForm(std::nullopt, std::nullopt); });
    connect(m_import, &QPushButton::clicked, this, [this] { (void)showImportSheet(); });
    connect(m_delegate, &ProductCardDelegate::actionTriggered, this,
            [this](const QModelIndex &index, ProductCardAction action) { triggerAction(index.row(), action); });
    // Rights may change while the screen is open, so a change in the organization refreshes it
    // just as new products do.
    connect(m_organization, &OrganizationController::changed, this, &ProductsScreen::refresh);
    connect(m_controller, &ProductController::changed, this, &ProductsScreen::refresh);
    refresh();
}

void ProductsScreen::refresh()
{
    // Without an organization nobody may manage products. The result is kept because the action
    // handlers check it again.
    m_canManage = m_organization && m_organization->permissions().canManage(PermissionModule::Products);
    m_import->setVisible(m_canManage);
    m_add->setVisible(m_canManage);
    m_model->setCanManage(m_canManage);

    m_page->setSubtitle(ListPage::countText(m_controller->total(), QStringLiteral("product")));
    const QList<CategoryOption> options = m_controller->categoryOptions();
    // A refresh may come with the same products, for instance after a change of rights. Resetting
    // the model then would make the list rebuild its rows for nothing. Units and categories are
    // compared too, since a card's texts depend on them.
    if (m_controller->items() != m_shownProducts || m_controller->units() != m_shownUnits ||
        options != m_shownOptions) {
        m_shownProducts = m_controller->items();
        m_shownUnits = m_controller->units();
        m_shownOptions = options;
        m_model->setProducts(m_shownProducts, m_shownUnits, m_shownOptions);
    }
    // Must follow the comparison above, as it reads m_shownOptions.
    refreshFilter();
}

void ProductsScreen::refreshFilter()
{
    const QList<CategoryOption> &options = m_shownOptions;
    m_filter->setVisible(!options.isEmpty());
    // Clearing and refilling moves the current index several times; the blocker keeps those steps
    // from being signalled.
    const QSignalBlocker blocker(m_filter);
    // Entries are rebuilt only when the categories differ, but the selection below is set every
    // time, so the box follows the controller's filter.
    if (options != m_filterOptions) {
        m_filterOptions = options;
        m_filter->clear();
        m_filter->addItem(QStringLiteral("All categories"));
        for (const CategoryOption &option : options)
            m_filter->addItem(option.label, option.id);
    }
    const std::optional<QString> filter = m_controller->categoryFilter();
    // Entry 0 is "All categories", so the options start at 1: with Toys and Books, a filter on
    // Books selects 2. A category that is not among the entries gives -1, which selects none.
    m_filter->setCurrentIndex(filter ? m_filter->findData(*filter) : 0);
}

void ProductsScreen::triggerAction(int row, ProductCardAction action)
{
    // An index that has become invalid reports row -1.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy, because the coroutines below go on after this call and a reload may replace the
    // model's rows meanwhile.
    const Product product = m_model->product(row);
    switch (action) {
    case ProductCardAction::StockHistory:
        (void)showStockHistory(product);
        break;
    case ProductCardAction::Edit:
        // Checked here as well as in the model, which merely decides which actions a card offers.
        if (m_canManage)
            (void)showForm(product, std::nullopt);
        break;
    case ProductCardAction::Duplicate:
        // The product goes in as the second argument, so the form takes its values but saves a new
        // product.
        if (m_canManage)
            (void)showForm(std::nullopt, product);
        break;
    case ProductCardAction::Delete:
        if (m_canManage)
            (void)confirmDelete(product);
        break;
    }
}

// Asks first, then marks the card as deleting for as long as the request runs. The product is
// taken by value since it must outlive the caller's copy.
QCoro::Task<> ProductsScreen::confirmDelete(Product product)
{
    QPointer<ProductsScreen> guard(this);
    const QString productId = product.id;
    try {
        const QString title = QStringLiteral("Delete product?");
        const bool confirmed = co_await confirmDeletion(this, title, product.name);
        // The screen can be closed while the question is open, so the guard is tested before any
        // member is used.
        if (!guard || !confirmed)
            co_return;
        m_model->setDeleting(productId, true);
        const bool deleted = co_await m_controller->deleteProduct(productId);
        if (!guard)
            co_return;
        // Cleared on success and on refusal alike: the model keeps the id until told otherwise,
        // and a refused product stays in the list.
        m_model->setDeleting(productId, false);
        if (!deleted)
            showErrorIfAny();
    } catch (...) {
        // The controller reports its own failures; a closed window leaves nothing to tell.
        if (guard)
            m_model->setDeleting(productId, false);
    }
}

void ProductsScreen::showErrorIfAny()
{
    // A deletion may fail after the user has moved to another page; the message is then not shown
    // over it.
    if (m_controller->error() && isVisible())
        showSnackBar(this, *m_controller->error());
}

QCoro::Task<> ProductsScreen::showStockHistory(Product product)
{
    try {
        // The sheet keeps the callback, so it holds a guarded pointer to the controller instead of
        // the screen; once the controller is gone, a call does nothing.
        const QPointer<ProductController> controller = m_controller;
        const std::function<void()> onChanged = [controller] {
            if (controller)
                (void)controller->load();
        };
        // The categories are those loaded when the sheet opens.
        co_await showStockHistorySheet(this, m_session, std::move(product), m_controller->categories(), onChanged);
    } catch (...) {
        // Nothing to report: the sheet shows its own failures.
    }
}

QCoro::Task<> ProductsScreen::showForm(std::optional<Product> editing, std::optional<Product> duplicateFrom)
{
    try {
        ProductController *controller = m_controller;
        // Covers the "Add product" button too, which calls this without a check of its own.
        if (!m_canManage)
            co_return;
        co_await showProductDialog(this, m_session, controller, std::move(editing), std::move(duplicateFrom));
    } catch (...) {
        // The form shows its own failures.
    }
}

QCoro::Task<> ProductsScreen::showImportSheet()
{
    QPointer<ProductsScreen> guard(this);
    try {
        const QString entity = QStringLiteral("products");
        const QString label = QStringLiteral("Products");
        const std::optional<ImportResult> result = co_await m_importOpener(this, entity, label);
        // Reloads only when the import gave a result that changed records; a wizard closed without
        // one leaves the list as it is.
        if (guard && result && result->changedRecords())
            co_await m_controller->load();
    } catch (...) {
        // The wizard shows its own failures.
    }
}

// Unlike makeProductsScreen, this puts the screen inside an organization scope and a titled page
// before pushing it.
void pushProductsPage(QWidget *context, const StoreSession &session)
{
    auto *scope = new OrganizationScope(session.organization(), new ProductsScreen(session));
    (void)pushPage(context, new TitledPage(QStringLiteral("Products"), scope));
}

#include "moc_products_screen.cpp"
