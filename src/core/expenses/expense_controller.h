#pragma once

#include "core/common/request_generation.h"
#include "core/expenses/expense_repository.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AuthController;

// The state behind the expense book: the first page of the selected category's expenses with
// the count and sum of all that match, every category, a loading flag and an error text. Emits
// changed() after every change.
class ExpenseController : public QObject {
    Q_OBJECT
public:
    ExpenseController(ExpenseRepository repository, AuthController &auth, QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    std::optional<QString> errorMessage() const { return m_error; }
    const QList<Expense> &items() const { return m_items; }
    qint64 total() const { return m_total; }
    double totalAmount() const { return m_totalAmount; }
    const QList<ExpenseCategory> &categories() const { return m_categories; }
    // None: every category.
    std::optional<QString> selectedCategoryId() const { return m_selectedCategoryId; }

    // The page of the selected category, then the categories. Replaces the state only when both
    // arrived; otherwise errorMessage() says why and everything loaded before stays. A newer load
    // makes an older one's results count for nothing. Never raises.
    QCoro::Task<> load();
    // Selects a category (none for all) and loads it.
    QCoro::Task<> filterByCategory(std::optional<QString> categoryId);

    // True on success, after the reload (even a failed one, whose error then stands in
    // errorMessage()); false with errorMessage() set. The replies are checked, not used. Never
    // raise.
    QCoro::Task<bool> createExpense(ExpenseInput input);
    QCoro::Task<bool> updateExpense(QString expenseId, UpdateExpenseInput input);
    QCoro::Task<bool> deleteExpense(QString expenseId, QString reason);
    QCoro::Task<bool> createCategory(QString name);

Q_SIGNALS:
    void changed();

private:
    using Request = std::function<QCoro::Task<>(QString token)>;
    QCoro::Task<bool> mutate(Request request);

    ExpenseRepository m_repository;
    AuthController &m_auth;

    RequestGeneration m_loads;
    bool m_loading = false;
    std::optional<QString> m_error;
    QList<Expense> m_items;
    qint64 m_total = 0;
    double m_totalAmount = 0;
    QList<ExpenseCategory> m_categories;
    std::optional<QString> m_selectedCategoryId;
};
