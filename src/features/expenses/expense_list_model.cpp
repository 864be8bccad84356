#include "features/expenses/expense_list_model.h"

#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "core/common/number_format.h"
#include "ui/widgets/painted_row_actions.h"

namespace {

QString titleOf(const Expense &expense, const QList<ExpenseCategory> &categories)
{
    if (expense.categoryId) {
        for (const ExpenseCategory &category : categories) {
            if (category.id == *expense.categoryId)
                return category.name;
        }
    }
    return QStringLiteral("Uncategorized");
}

QString subtitleOf(const Expense &expense)
{
    QStringList parts{isoDateText(istDate(expense.expenseDate)),
                      expense.accountName.value_or(QStringLiteral("No account"))};
    if (expense.note && !expense.note->isEmpty())
        parts.append(*expense.note);
    return parts.join(QStringLiteral(" · "));
}

} // namespace

ExpenseListModel::ExpenseListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ExpenseListModel::setExpenses(QList<Expense> expenses, QList<ExpenseCategory> categories)
{
    beginResetModel();
    m_expenses = std::move(expenses);
    m_categories = std::move(categories);
    endResetModel();
}

void ExpenseListModel::setDeleting(const QString &expenseId, bool deleting)
{
    if (deleting == m_deleting.contains(expenseId))
        return;
    if (deleting)
        m_deleting.insert(expenseId);
    else
        m_deleting.remove(expenseId);
    for (int row = 0; row < m_expenses.size(); ++row) {
        if (m_expenses.at(row).id == expenseId)
            Q_EMIT dataChanged(index(row), index(row), {DeletingRole});
    }
}

int ExpenseListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_expenses.size());
}

QVariant ExpenseListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Expense &expense = m_expenses.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return titleOf(expense, m_categories);
    case SubtitleRole:
        return subtitleOf(expense);
    case AmountRole:
        return formatMoney(expense.amount);
    case Qt::AccessibleTextRole:
        return PaintedRowActions::summary(
            {titleOf(expense, m_categories), subtitleOf(expense), formatMoney(expense.amount)});
    case DeletingRole:
        return m_deleting.contains(expense.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> ExpenseListModel::roleNames() const
{
    return {{TitleRole, "title"}, {SubtitleRole, "subtitle"}, {AmountRole, "amount"}, {DeletingRole, "deleting"}};
}

#include "moc_expense_list_model.cpp"
