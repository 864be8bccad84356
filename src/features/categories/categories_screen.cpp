#include "features/categories/categories_screen.h"

#include "core/api/idempotency_key.h"
#include "ui/widgets/varomint_native_ad.h"

#include "ui/widgets/label_factory.h"
#include "ui/widgets/scrollable_page.h"
#include "ui/widgets/widget_row_keys.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/layout/list_screen_header.h"
#include "core/organization/organization_controller.h"
#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "features/categories/category_card.h"
#include "features/categories/category_name_dialog.h"
#include "platform/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

QWidget *emptyState(const AppTheme &theme, QWidget *parent)
{
    auto *state = new QWidget(parent);
    state->setObjectName(QStringLiteral("emptyState"));
    auto *column = new QVBoxLayout(state);
    column->setContentsMargins(0, 48, 0, 48);
    column->setSpacing(8);
    auto *icon = new QLabel(state);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("category"), 48, theme.colors().primary, AppIcons::Style::Rounded,
                                     state->devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel *title = createLabel(QStringLiteral("No categories yet"), theme, {AppTheme::TitleMedium}, state);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    QLabel *text = createLabel(QStringLiteral("Add your first one to start organizing products."), theme,
                               {AppTheme::BodyMedium, TextColor::Muted}, state);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    return state;
}

// Node by node: the record's own comparison cannot see through its list of itself.
bool sameTree(const QList<Category> &a, const QList<Category> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].name != b[i].name || !sameTree(a[i].children, b[i].children))
            return false;
    }
    return true;
}

} // namespace

CategoriesScreen::CategoriesScreen(const StoreSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("categoriesScreen"));
    const AppTheme &theme = AppTheme::current();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *page = new QWidget(this);
    outer->addWidget(page);
    QWidget *content = makeScrollablePage(page);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    m_add = new QPushButton(AppIcons::icon(QStringLiteral("add"), theme.colors().onPrimary, AppIcons::Style::Rounded),
                            QStringLiteral("Add category"), content);
    m_add->setObjectName(QStringLiteral("addCategoryButton"));
    column->addWidget(new ListScreenHeader(
        theme, QStringLiteral("Categories"),
        QStringLiteral("Organize products into a category and, optionally, a sub-category."), {m_add}, content));
    column->addWidget(new VaromintNativeAd(content));

    m_failure = new QWidget(content);
    m_failure->setObjectName(QStringLiteral("loadFailure"));
    auto *failureRow = new QHBoxLayout(m_failure);
    failureRow->setContentsMargins(0, 0, 0, 0);
    m_errorLine = createLabel(QString(), theme, {AppTheme::BodyMedium, TextColor::Error}, m_failure);
    m_errorLine->setObjectName(QStringLiteral("errorLine"));
    failureRow->addWidget(m_errorLine, 1);
    m_retry = new QPushButton(QStringLiteral("Retry"), m_failure);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setProperty("variant", QStringLiteral("text"));
    failureRow->addWidget(m_retry);
    m_failure->hide();
    column->addWidget(m_failure);

    auto *body = new QWidget(content);
    m_body = new QStackedLayout(body);
    m_spinner = new QWidget(body);
    auto *spinnerLayout = new QVBoxLayout(m_spinner);
    spinnerLayout->setContentsMargins(0, 48, 0, 48);
    spinnerLayout->addWidget(new CircularProgressIndicator(theme.colors().primary, m_spinner), 0, Qt::AlignCenter);
    m_empty = emptyState(theme, body);
    m_cards = new QWidget(body);
    m_cards->setObjectName(QStringLiteral("categoryCards"));
    m_cards->setAccessibleName(QStringLiteral("Categories"));
    m_rowKeys = new WidgetRowKeys(m_cards);
    m_cardsLayout = new QVBoxLayout(m_cards);
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsLayout->setSpacing(12);
    m_body->addWidget(m_spinner);
    m_body->addWidget(m_empty);
    m_body->addWidget(m_cards);
    column->addWidget(body);
    column->addStretch();

    connect(m_add, &QPushButton::clicked, this, [this] { (void)showCategoryDialog(std::nullopt, std::nullopt); });
    connect(m_retry, &QPushButton::clicked, this, [this] {
        if (m_controller)
            (void)m_controller->load();
    });
    refresh();
}

void CategoriesScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_controller)
        start();
}

void CategoriesScreen::start()
{
    m_organization = &m_session.organization();
    connect(m_organization, &OrganizationController::changed, this, &CategoriesScreen::refresh);
    m_controller = new CategoryController(m_session.repository<CategoryRepository>(), m_session.auth(), this);
    connect(m_controller, &CategoryController::changed, this, &CategoriesScreen::refresh);
    (void)m_controller->load();
}

void CategoriesScreen::refresh()
{
    m_canManage = m_organization && m_organization->permissions().canManage(PermissionModule::Categories);
    m_add->setVisible(m_canManage);
    if (!m_controller)
        return;

    const QList<Category> &tree = m_controller->categories();
    const bool failed = m_controller->loadFailed() && !m_controller->isLoading();
    m_errorLine->setText(failed ? m_controller->error().value_or(QString()) : QString());
    m_failure->setVisible(failed);
    m_retry->setEnabled(!m_controller->isLoading());

    if (!m_cardsBuilt || !sameTree(tree, m_shownTree) || m_canManage != m_shownCanManage)
        rebuildCards();
    if (!tree.isEmpty())
        m_body->setCurrentWidget(m_cards);
    else if (m_controller->isLoading())
        m_body->setCurrentWidget(m_spinner);
    else if (failed)
        // A tree that could not be read is not an empty one: the error line above says so.
        m_body->setCurrentWidget(m_cards);
    else
        m_body->setCurrentWidget(m_empty);
}

void CategoriesScreen::rebuildCards()
{
    m_cardsBuilt = true;
    m_shownTree = m_controller->categories();
    m_shownCanManage = m_canManage;
    m_rowKeys->holdFocus();
    while (QLayoutItem *item = m_cardsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AppTheme &theme = AppTheme::current();
    QList<QWidget *> rows;
    for (const Category &category : std::as_const(m_shownTree)) {
        auto *card = new CategoryCard(theme, category, m_canManage, m_cards);
        connect(card, &CategoryCard::addSubCategoryRequested, this, [this](const QString &id, const QString &name) {
            (void)showCategoryDialog(std::nullopt, Node{id, name});
        });
        connect(card, &CategoryCard::renameRequested, this, [this](const QString &id, const QString &name) {
            (void)showCategoryDialog(Node{id, name}, std::nullopt);
        });
        connect(card, &CategoryCard::deleteRequested, this,
                [this](const QString &id, const QString &name) { (void)confirmDelete(Node{id, name}); });
        m_cardsLayout->addWidget(card);
        rows.append(card->rows());
    }
    m_rowKeys->setRows(rows);
}

QCoro::Task<> CategoriesScreen::showCategoryDialog(std::optional<Node> editing, std::optional<Node> parent)
{
    QPointer<CategoriesScreen> guard(this);
    try {
        QString title = QStringLiteral("Add category");
        if (editing)
            title = QStringLiteral("Rename category");
        else if (parent)
            title = QStringLiteral("Add sub-category to \"%1\"").arg(parent->name);
        const QString initial = editing ? editing->name : QString();
        const std::optional<QString> name = co_await askCategoryName(this, title, initial);
        if (!guard || !name || !m_controller || !m_canManage)
            co_return;
        bool succeeded = false;
        if (editing) {
            succeeded = co_await m_controller->renameCategory(editing->id, *name);
        } else {
            const std::optional<QString> parentId = parent ? std::optional(parent->id) : std::nullopt;
            // Each name given is one category.
            succeeded = co_await m_controller->createCategory(*name, parentId, IdempotencyKey().forAttempt());
        }
        if (guard)
            showErrorIfAny(succeeded);
    } catch (...) {
        // The controller reports its own failures.
    }
}

QCoro::Task<> CategoriesScreen::confirmDelete(Node node)
{
    QPointer<CategoriesScreen> guard(this);
    try {
        const QString title = QStringLiteral("Delete category?");
        const bool confirmed = co_await confirmDeletion(this, title, node.name);
        if (!guard || !confirmed || !m_controller || !m_canManage)
            co_return;
        const bool succeeded = co_await m_controller->deleteCategory(node.id);
        if (guard)
            showErrorIfAny(succeeded);
    } catch (...) {
        // The controller reports its own failures.
    }
}

void CategoriesScreen::showErrorIfAny(bool succeeded)
{
    if (!succeeded && m_controller && m_controller->error() && isVisible())
        showSnackBar(this, *m_controller->error());
}

#include "moc_categories_screen.cpp"
