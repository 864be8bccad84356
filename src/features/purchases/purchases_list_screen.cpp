/*
 * Shows the purchases held by a PurchaseListController and opens the pages that add to them or
 * change them. Typing in the search field goes to the controller; its changed signal comes back to
 * refresh, which updates the subtitle and the model that the delegate paints from. Opening a
 * purchase, writing a new one and importing are coroutines that wait for their page or sheet and
 * then ask the controller to load again. Each one guards against the screen being destroyed during
 * the wait.
 */
#include "features/purchases/purchases_list_screen.h"

#include "core/common/user_error_text.h"
#include "ui/layout/list_page.h"
#include "ui/theme/app_theme.h"
#include "core/permissions/permission_map.h"
#include "core/purchases/purchase_list_controller.h"
#include "core/session/store_session.h"
#include "features/purchases/purchase_card_delegate.h"
#include "features/purchases/purchase_detail_screen.h"
#include "features/purchases/purchase_entry_screen.h"
#include "features/purchases/purchase_list_model.h"
#include "platform/ui/navigator.h"
#include "features/purchases/purchases_pages.h"

#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// The session is kept by reference and read again whenever a page is opened, so it must outlive
// the screen.
PurchasesListScreen::PurchasesListScreen(const StoreSession &session, ImportOpener importOpener, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_importOpener(importOpenerOrWizard(std::move(importOpener), session))
{
    setObjectName(QStringLiteral("purchasesListScreen"));
    const AppTheme &theme = AppTheme::current();
    const bool canManage = m_session.permissions().canManage(PermissionModule::Purchases);
    m_controller = new PurchaseListController(m_session.repository<PurchaseRepository>(), m_session.auth(),
                                              m_session.clock(), this);

    // Stays empty without manage rights, so the page gets neither button and nothing here leads to
    // the import or the entry page.
    QList<QWidget *> actions;
    if (canManage) {
        QPushButton *import = ListPage::action(QStringLiteral("Bulk import"), QStringLiteral("upload"),
                                               QStringLiteral("bulkImportButton"), ListPage::ActionStyle::Outlined);
        // The task is dropped on purpose: a QCoro task starts at once and runs on without its
        // handle. Nobody awaits it, so the coroutine has to catch its own exceptions.
        connect(import, &QPushButton::clicked, this, [this] { (void)showImportSheet(); });
        QPushButton *add = ListPage::action(QStringLiteral("New purchase"), QStringLiteral("add"),
                                            QStringLiteral("newPurchaseButton"), ListPage::ActionStyle::Filled);
        connect(add, &QPushButton::clicked, this, [this] { (void)openNewPurchase(); });
        actions = {import, add};
    }
    m_page = new ListPage(*m_controller,
                          {.title = QStringLiteral("Purchases"),
                           .actions = actions,
                           .listName = QStringLiteral("purchaseList"),
                           .errorName = QStringLiteral("purchasesError"),
                           .loadingName = QStringLiteral("purchasesLoading"),
                           .emptyName = QStringLiteral("purchasesEmpty"),
                           .empty = {.icon = QStringLiteral("local_shipping"),
                                     .title = QStringLiteral("No purchases yet"),
                                     .body = QStringLiteral("Record a purchase from a supplier to see it here.")}},
                          this);
    QLineEdit *search = m_page->addSearchField(QStringLiteral("Search supplier name or reference number"),
                                               QStringLiteral("purchaseSearch"));
    // textChanged also fires when the text is set or cleared by code, so the search follows the
    // field in those cases too.
    connect(search, &QLineEdit::textChanged, m_controller, &PurchaseListController::setSearch);

    m_model = new PurchaseListModel(this);
    auto *delegate = new PurchaseCardDelegate(theme, this);
    // The delegate knows only the row number; the id is looked up in the model at the moment of
    // the click, so the row must still exist then.
    connect(delegate, &PurchaseCardDelegate::opened, this,
            [this](int row) { (void)openPurchase(m_model->itemAt(row).id); });
    m_list = m_page->setPaintedRows(m_model, delegate);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    // Connected after the page and the model exist, because refresh uses both.
    connect(m_controller, &PurchaseListController::changed, this, &PurchasesListScreen::refresh);
    // Fills in the subtitle and rows from the controller's present state, without waiting for its
    // first signal.
    refresh();
}

PurchasesListScreen::~PurchasesListScreen()
{
    // Runs while the controller still exists: as a child it is deleted later, in the base class
    // destructor.
    m_controller->dispose();
}

void PurchasesListScreen::refresh()
{
    // Counts by the controller's total, not by the rows in the model.
    m_page->setSubtitle(ListPage::countText(m_controller->total(), QStringLiteral("purchase")));
    // A change signal that leaves the purchases as they were does not replace the model's rows.
    if (m_model->items() != m_controller->items())
        m_model->setItems(m_controller->items());
}

// The id is taken by value because the caller passes it from a model row, which a refresh can
// replace while the page is open.
QCoro::Task<> PurchasesListScreen::openPurchase(QString purchaseId)
{
    QPointer<PurchasesListScreen> guard(this);
    try {
        co_await openPurchaseDetailScreen(this, m_session, purchaseId);
        // Loads again whenever the page closes, whether or not the purchase was changed, as no
        // result comes back to tell.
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
        // No purchase is handed over (std::nullopt), and the list loads again even if the page was
        // left without saving.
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
        // Unlike the two pages, the import returns a result: closing it without one, or with no
        // changed records, skips the reload.
        if (guard && result && result->changedRecords())
            co_await m_controller->load();
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

#include "moc_purchases_list_screen.cpp"
