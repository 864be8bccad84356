#include "features/expenses/expenses_screen.h"

#include "ui/widgets/varomint_native_ad.h"
#include "ui/widgets/label_factory.h"
#include "core/common/number_format.h"
#include "ui/widgets/scrollable_page.h"
#include "core/common/user_error_text.h"
#include "core/expenses/expense_controller.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/layout/list_screen_header.h"
#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/deletion_reason_dialog.h"
#include "ui/widgets/text_prompt_dialog.h"
#include "features/expenses/expense_form_dialog.h"
#include "features/expenses/expense_list_model.h"
#include "features/shared/payment_account_choices.h"
#include "platform/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int chipRowHeight = 40;

QPushButton *headerAction(const QString &text, const QString &icon, const QString &name, bool outlined)
{
    const AppTheme &theme = AppTheme::current();
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setIcon(AppIcons::icon(icon, outlined ? theme.colors().secondaryText : theme.colors().onPrimary));
    if (outlined)
        button->setProperty("variant", QStringLiteral("secondary"));
    return button;
}

// "This will permanently delete this ₹250.00 expense and reverse it from Cash."
QString deletionWarning(const Expense &expense)
{
    QString text = QStringLiteral("This will permanently delete this ") + formatMoney(expense.amount) +
                   QStringLiteral(" expense");
    if (expense.accountId)
        text += QStringLiteral(" and reverse it from ") + expense.accountName.value_or(QStringLiteral("its account"));
    return text + QLatin1Char('.');
}

} // namespace

ExpensesScreen::ExpensesScreen(const StoreSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    // Until the session is at hand: a ring in the middle.
    m_pending = new QWidget(this);
    auto *pendingLayout = new QVBoxLayout(m_pending);
    pendingLayout->addWidget(new CircularProgressIndicator(AppTheme::current().colors().primary, m_pending), 0,
                             Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pending);
}

void ExpensesScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_controller)
        initialize();
}

void ExpensesScreen::initialize()
{
    const AppTheme &theme = AppTheme::current();
    m_canManage = m_session.permissions().canManage(PermissionModule::Expenses);
    m_controller = new ExpenseController(m_session.repository<ExpenseRepository>(), m_session.auth(), this);
    m_accounts = new PaymentAccountChoices(m_session.repository<AccountRepository>(), m_session.auth(), this);

    auto *content = new QWidget(this);
    QWidget *page = makeScrollablePage(content);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    QList<QWidget *> actions;
    if (m_canManage) {
        m_newCategory = headerAction(QStringLiteral("New category"), QStringLiteral("add_box"),
                                     QStringLiteral("newCategoryButton"), true);
        connect(m_newCategory, &QPushButton::clicked, this, [this] { (void)addCategory(); });
        QPushButton *add = headerAction(QStringLiteral("Add expense"), QStringLiteral("add"),
                                        QStringLiteral("addExpenseButton"), false);
        connect(add, &QPushButton::clicked, this, [this] { (void)showExpenseDialog(std::nullopt); });
        actions = {m_newCategory, add};
    }
    m_header = new ListScreenHeader(theme, QStringLiteral("Expenses"), QString(), actions, page);
    column->addWidget(m_header);

    m_chipStrip = new QScrollArea(page);
    m_chipStrip->setObjectName(QStringLiteral("categoryChips"));
    m_chipStrip->setFrameShape(QFrame::NoFrame);
    m_chipStrip->setWidgetResizable(true);
    m_chipStrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipStrip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_chipStrip->setFixedHeight(chipRowHeight);
    auto *chips = new QWidget(m_chipStrip);
    chips->setAutoFillBackground(false);
    m_chipRow = new QHBoxLayout(chips);
    m_chipRow->setContentsMargins(0, 0, 0, 0);
    m_chipRow->setSpacing(8);
    m_chipRow->addStretch(1);
    m_chipStrip->setWidget(chips);
    m_chipStrip->viewport()->setAutoFillBackground(false);
    column->addSpacing(16);
    column->addWidget(m_chipStrip);

    m_error = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, page);
    m_error->setObjectName(QStringLiteral("expensesError"));
    m_error->setContentsMargins(0, 16, 0, 0);
    m_error->hide();
    column->addWidget(m_error);
    column->addSpacing(24);
    column->addWidget(new VaromintNativeAd(page));
    column->addSpacing(24);

    m_model = new ExpenseListModel(this);
    m_delegate = new ExpenseCardDelegate(theme, this);
    m_delegate->setCanManage(m_canManage);
    connect(m_delegate, &ExpenseCardDelegate::actionRequested, this, &ExpensesScreen::onCardAction);
    m_list = new QListView(page);
    m_list->setObjectName(QStringLiteral("expenseList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    // The page scrolls, the list does not: it is as tall as its cards.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    column->addWidget(m_list);
    column->addStretch(1);

    m_loading = new CircularProgressIndicator(theme.colors().primary, page);
    m_loading->setObjectName(QStringLiteral("expensesLoading"));
    column->addWidget(m_loading, 0, Qt::AlignHCenter);

    m_empty = new QWidget(page);
    m_empty->setObjectName(QStringLiteral("expensesEmpty"));
    auto *empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(0, 0, 0, 0);
    empty->setSpacing(0);
    auto *icon = new QLabel(m_empty);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("payments"), 40, theme.colors().primary,
                                     AppIcons::Style::Filled, devicePixelRatioF()));
    empty->addWidget(icon, 0, Qt::AlignHCenter);
    empty->addSpacing(16);
    QLabel *emptyTitle =
        createLabel(QStringLiteral("No expenses recorded"), theme, {.role = AppTheme::TitleMedium}, m_empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyTitle);
    empty->addSpacing(4);
    QLabel *emptyBody = createLabel(QStringLiteral("Add your first expense to start tracking spend."), theme,
                                    {.role = AppTheme::BodyMedium}, m_empty);
    emptyBody->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyBody);
    column->addWidget(m_empty);
    column->addStretch(1);

    layout()->replaceWidget(m_pending, content);
    delete m_pending;
    m_pending = nullptr;

    connect(m_controller, &ExpenseController::changed, this, &ExpensesScreen::refresh);
    refresh();
    (void)m_controller->load();
    (void)m_accounts->load();
}

void ExpensesScreen::refresh()
{
    const ExpenseController &controller = *m_controller;
    m_header->setSubtitle(QString::number(controller.total()) + QStringLiteral(" expense(s) · ") +
                          formatMoney(controller.totalAmount()) + QStringLiteral(" total"));
    refreshChips();
    const std::optional<QString> error = controller.errorMessage();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());

    if (m_model->expenses() != controller.items() || m_model->categories() != controller.categories())
        m_model->setExpenses(controller.items(), controller.categories());
    const bool hasItems = !controller.items().isEmpty();
    m_list->setFixedHeight(int(controller.items().size())
                           * (ExpenseCardDelegate::kCardHeight + ExpenseCardDelegate::kCardGap));
    m_list->setVisible(hasItems);
    m_loading->setVisible(controller.isLoading() && !hasItems);
    // A failed load is not "nothing recorded": the error line speaks instead.
    m_empty->setVisible(!controller.isLoading() && !hasItems && !error);
}

void ExpensesScreen::refreshChips()
{
    const QList<ExpenseCategory> &categories = m_controller->categories();
    if (categories != m_chipCategories) {
        qDeleteAll(m_chips);
        m_chips.clear();
        m_chipCategories = categories;
        const auto addChip = [this](const QString &label, const std::optional<QString> &categoryId) {
            auto *chip = new QPushButton(label);
            chip->setProperty("variant", QStringLiteral("chip"));
            chip->setCheckable(true);
            // A tap on the chip already chosen loads it again; it never clears the filter.
            connect(chip, &QPushButton::clicked, this, [this, categoryId] { (void)filter(categoryId); });
            m_chipRow->insertWidget(int(m_chips.size()), chip);
            m_chips.append(chip);
        };
        if (!categories.isEmpty()) {
            addChip(QStringLiteral("All"), std::nullopt);
            for (const ExpenseCategory &category : categories)
                addChip(category.name, category.id);
        }
    }
    m_chipStrip->setVisible(!m_chips.isEmpty());
    const std::optional<QString> selected = m_controller->selectedCategoryId();
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setChecked(i == 0 ? !selected : selected == m_chipCategories.at(i - 1).id);
}

void ExpensesScreen::onCardAction(ExpenseCardDelegate::Action action, int row)
{
    if (!m_canManage || row < 0 || row >= m_model->rowCount())
        return;
    const Expense expense = m_model->expenseAt(row);
    if (action == ExpenseCardDelegate::Action::Edit)
        (void)showExpenseDialog(expense);
    else
        (void)confirmDelete(expense);
}

QCoro::Task<> ExpensesScreen::filter(std::optional<QString> categoryId)
{
    // The controller's load never raises.
    co_await m_controller->filterByCategory(std::move(categoryId));
}

QCoro::Task<> ExpensesScreen::showExpenseDialog(std::optional<Expense> editing)
{
    QPointer<ExpensesScreen> guard(this);
    try {
        // The accounts failed: try again for this dialog.
        if (m_accounts->accounts().isEmpty() && !m_accounts->isLoading())
            (void)m_accounts->load();
        auto *dialog = new ExpenseFormDialog(*m_controller, *m_accounts, m_controller->categories(), m_session.clock(),
                                             std::move(editing));
        const DialogOptions options;
        co_await showAppDialog(this, dialog, options);
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

QCoro::Task<> ExpensesScreen::confirmDelete(Expense expense)
{
    QPointer<ExpensesScreen> guard(this);
    try {
        auto *dialog = new DeletionReasonDialog(QStringLiteral("Delete expense?"), deletionWarning(expense));
        dialog->setObjectName(QStringLiteral("deleteExpenseDialog"));
        const DialogOptions options;
        const Navigator::Result answer = co_await showAppDialog(this, dialog, options);
        if (!guard || !answer)
            co_return;
        const QString reason = answer->toString();
        m_model->setDeleting(expense.id, true);
        const bool deleted = co_await m_controller->deleteExpense(expense.id, reason);
        if (!guard)
            co_return;
        m_model->setDeleting(expense.id, false);
        if (!deleted)
            reportRefusal();
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

QCoro::Task<> ExpensesScreen::addCategory()
{
    QPointer<ExpensesScreen> guard(this);
    try {
        const QString title = QStringLiteral("New expense category");
        const QString label = QStringLiteral("e.g. Rent, Salary, Utilities");
        const QString confirm = QStringLiteral("Add");
        const std::optional<QString> name = co_await promptForText(this, title, label, QString(), confirm);
        if (!guard || !name || name->isEmpty())
            co_return;
        m_newCategory->setEnabled(false);
        const bool created = co_await m_controller->createCategory(*name);
        if (!guard)
            co_return;
        m_newCategory->setEnabled(true);
        if (!created)
            reportRefusal();
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

void ExpensesScreen::reportRefusal()
{
    if (const std::optional<QString> error = m_controller->errorMessage())
        ::showSnackBar(this, *error);
}

#include "moc_expenses_screen.cpp"
