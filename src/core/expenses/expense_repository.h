#pragma once

#include "core/api/api_client.h"
#include "core/common/page_request.h"
#include "core/expenses/expense_models.h"

#include <QList>

#include <optional>

// The "/expenses" and "/expense-categories" families. Every call takes the bearer token first.
// Ids go into paths and queries raw and are encoded on the way. Non-2xx replies raise
// ApiException, a reply of the wrong shape TypeError or FormatError; nothing is caught here.
class ExpenseRepository {
public:
    explicit ExpenseRepository(ApiClient api);

    // The first page of the expenses, of one category or of all; "/expenses" without a query
    // for all.
    QCoro::Task<ExpensePage> list(QString bearerToken, std::optional<QString> categoryId = std::nullopt,
                                   std::optional<PageRequest> page = std::nullopt) const;
    QCoro::Task<Expense> create(QString bearerToken, ExpenseInput input, QString idempotencyKey) const;
    QCoro::Task<Expense> update(QString bearerToken, QString expenseId, UpdateExpenseInput input,
                                std::optional<qint64> version) const;
    // Without a body; the reason travels in the query.
    QCoro::Task<> remove(QString bearerToken, QString expenseId, QString reason) const;
    // Every category, in the order received.
    QCoro::Task<QList<ExpenseCategory>> listCategories(QString bearerToken) const;
    QCoro::Task<ExpenseCategory> createCategory(QString bearerToken, QString name, QString idempotencyKey) const;

private:
    ApiClient m_api;
};
