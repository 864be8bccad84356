#pragma once

#include "core/expenses/expense_models.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>

// The expenses of the book, one row each in the controller's order, with the texts their cards
// show. The category names come from the loaded categories.
class ExpenseListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        // The category's name, or "Uncategorized" when no loaded category matches.
        TitleRole = Qt::UserRole + 1,
        // The IST day as 2025-03-05, the account (or "No account") and the note when there is
        // one, joined by " · ".
        SubtitleRole,
        AmountRole, // "₹250.00"
        // Whether the row's deletion is on its way; its delete button is then disabled.
        DeletingRole,
    };

    explicit ExpenseListModel(QObject *parent = nullptr);

    // Replaces every row.
    void setExpenses(QList<Expense> expenses, QList<ExpenseCategory> categories);
    const QList<Expense> &expenses() const { return m_expenses; }
    const QList<ExpenseCategory> &categories() const { return m_categories; }
    const Expense &expenseAt(int row) const { return m_expenses.at(row); }
    void setDeleting(const QString &expenseId, bool deleting);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Expense> m_expenses;
    QList<ExpenseCategory> m_categories;
    QSet<QString> m_deleting;
};
