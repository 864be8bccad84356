#include "core/expenses/expense_repository.h"

#include "core/api/api_path.h"
#include "core/api/query_string.h"
#include "core/api/record_requests.h"

ExpenseRepository::ExpenseRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QCoro::Task<ExpensePage> ExpenseRepository::list(QString bearerToken, std::optional<QString> categoryId,
                                                   std::optional<PageRequest> page) const
{
    QueryString query;
    if (categoryId)
        query.add(QStringLiteral("categoryId"), *categoryId);
    query.addPage(page);
    return getRecord<ExpensePage>(m_api, query.appendTo(ApiPath{"expenses"}), bearerToken);
}

QCoro::Task<Expense> ExpenseRepository::create(QString bearerToken, ExpenseInput input, QString idempotencyKey) const
{
    return createRecord<Expense>(m_api, ApiPath{"expenses"}, input.toJson(), bearerToken, idempotencyKey);
}

QCoro::Task<Expense> ExpenseRepository::update(QString bearerToken, QString expenseId, UpdateExpenseInput input,
                                               std::optional<qint64> version) const
{
    return patchRecord<Expense>(m_api, ApiPath{"expenses", expenseId}, input.toJson(), bearerToken, version);
}

QCoro::Task<> ExpenseRepository::remove(QString bearerToken, QString expenseId, QString reason) const
{
    const QString path = QueryString().add(QStringLiteral("reason"), reason).appendTo(ApiPath{"expenses", expenseId});
    return deleteAt(m_api, path, bearerToken);
}

QCoro::Task<QList<ExpenseCategory>> ExpenseRepository::listCategories(QString bearerToken) const
{
    return getRecords<ExpenseCategory>(m_api, ApiPath{"expense-categories"}, bearerToken);
}

QCoro::Task<ExpenseCategory> ExpenseRepository::createCategory(QString bearerToken, QString name,
                                                              QString idempotencyKey) const
{
    Json body = Json::object();
    body["name"] = toJson(name);
    return createRecord<ExpenseCategory>(m_api, ApiPath{"expense-categories"}, std::move(body), bearerToken,
                                         idempotencyKey);
}
