#include "features/expenses/expenses_screen.h"

#include "core/api/idempotency_key.h"
#include "core/common/number_format.h"
#include "core/common/user_error_text.h"
#include "core/expenses/expense_controller.h"
#include "ui/layout/list_page.h"
#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"
#include "ui/widgets/deletion_reason_dialog.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/text_prompt_dialog.h"
#include "features/expenses/expense_form_dialog.h"
#include "features/expenses/expense_list_model.h"
#include "features/shared/payment_account_choices.h"
#include "platform/ui/navigator.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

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
    const AppTheme &theme = AppTheme::current();
    m_canManage = m_session.permissions().canManage(PermissionModule::Expenses);
    m_controller = new ExpenseController(m_session.repository<ExpenseRepository>(), m_session.auth(), this);
    m_accounts = new PaymentAccountChoices(m_session.repository<AccountRepository>(), m_session.auth(), this);

    QList<QWidget *> actions;
    if (m_canManage) {
        m_newCategory = ListPage::action(QStringLiteral("New category"), QStringLiteral("add_box"),
                                         QStringLiteral("newCategoryButton"), ListPage::ActionStyle::Outlined);
        connect(m_newCategory, &QPushButton::clicked, this, [this] { (void)addCategory(); });
        QPushButton *add = ListPage::action(QStringLiteral("Add expense"), QStringLiteral("add"),
                                            QStringLiteral("addExpenseButton"), ListPage::ActionStyle::Filled);
        connect(add, &QPushButton::clicked, this, [this] { (void)showExpenseDialog(std::nullopt); });
        actions = {m_newCategory, add};
    }
    auto *page = new ListPage(*m_controller,
                              {.title = QStringLiteral("Expenses"),
                               .actions = actions,
                               .listName = QStringLiteral("expenseList"),
                               .errorName = QStringLiteral("expensesError"),
                               .loadingName = QStringLiteral("expensesLoading"),
                               .emptyName = QStringLiteral("expensesEmpty"),
                               .empty = {.icon = QStringLiteral("payments"),
                                         .title = QStringLiteral("No expenses recorded"),
                                         .body = QStringLiteral("Add your first expense to start tracking spend.")}},
                              this);
    m_page = page;

    m_chips = new ChipGroup(QStringLiteral("Category"), ChipGroup::Flow::Scrolls, page);
    m_chips->setObjectName(QStringLiteral("categoryChips"));
    page->addFilter(m_chips);

    m_model = new ExpenseListModel(this);
    m_delegate = new ExpenseCardDelegate(theme, this);
    m_delegate->setCanManage(m_canManage);
    connect(m_delegate, &ExpenseCardDelegate::actionRequested, this, &ExpensesScreen::onCardAction);
    page->setPaintedRows(m_model, m_delegate);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    connect(m_controller, &ExpenseController::changed, this, &ExpensesScreen::refresh);
    // The dialog's money accounts load with the book.
    connect(page, &ListPage::firstShown, m_accounts, [this] { (void)m_accounts->load(); });
    refresh();
}

void ExpensesScreen::refresh()
{
    const ExpenseController &controller = *m_controller;
    m_page->setSubtitle(QString::number(controller.total()) + QStringLiteral(" expense(s) · ") +
                        formatMoney(controller.totalAmount()) + QStringLiteral(" total"));
    refreshChips();
    if (m_model->expenses() != controller.items() || m_model->categories() != controller.categories())
        m_model->setExpenses(controller.items(), controller.categories());
}

void ExpensesScreen::refreshChips()
{
    const QList<ExpenseCategory> &categories = m_controller->categories();
    if (categories != m_chipCategories) {
        m_chips->clear();
        m_chipCategories = categories;
        const auto addChip = [this](const QString &label, const std::optional<QString> &categoryId) {
            QPushButton *chip = m_chips->addChip(label);
            // A tap on the chip already chosen loads it again; it never clears the filter.
            connect(chip, &QPushButton::clicked, this, [this, categoryId] { (void)filter(categoryId); });
        };
        if (!categories.isEmpty()) {
            addChip(QStringLiteral("All"), std::nullopt);
            for (const ExpenseCategory &category : categories)
                addChip(category.name, category.id);
        }
    }
    m_chips->setVisible(!m_chips->chips().isEmpty());
    const std::optional<QString> selected = m_controller->selectedCategoryId();
    int checked = 0;
    for (qsizetype i = 0; i < m_chipCategories.size(); ++i) {
        if (selected == m_chipCategories.at(i).id)
            checked = int(i) + 1;
    }
    m_chips->setCheckedIndex(checked);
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
        // Each name given is one category.
        const bool created = co_await m_controller->createCategory(*name, IdempotencyKey().forAttempt());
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
    if (const std::optional<QString> error = m_controller->error())
        ::showSnackBar(this, *error);
}

#include "moc_expenses_screen.cpp"
