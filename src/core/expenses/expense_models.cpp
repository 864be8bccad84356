#include "core/expenses/expense_models.h"

#include "core/common/ist_time.h"
#include "core/common/json_date_time.h"

Expense Expense::fromJson(const Json &json)
{
    Expense expense;
    expense.id = jsonString(json, "id");
    expense.version = jsonOptionalInt(json, "version");
    expense.categoryId = jsonOptionalString(json, "categoryId");
    expense.accountId = jsonOptionalString(json, "accountId");
    expense.accountName = jsonOptionalString(json, "accountName");
    expense.amount = jsonDouble(json, "amount");
    expense.expenseDate = jsonDateTime(json, "expenseDate");
    expense.note = jsonOptionalString(json, "note");
    return expense;
}

ExpenseCategory ExpenseCategory::fromJson(const Json &json)
{
    return {jsonString(json, "id"), jsonString(json, "name")};
}

ExpensePage ExpensePage::fromJson(const Json &json)
{
    const Json &array = jsonArray(json, "items");
    ExpensePage page;
    page.items.reserve(static_cast<qsizetype>(array.size()));
    for (const Json &item : array)
        page.items.append(Expense::fromJson(item));
    page.total = jsonInt(json, "total");
    page.totalAmount = jsonDouble(json, "totalAmount");
    return page;
}

Json ExpenseInput::toJson() const
{
    Json body = Json::object();
    if (categoryId)
        body["categoryId"] = ::toJson(*categoryId);
    body["accountId"] = ::toJson(accountId);
    body["amount"] = amount;
    body["expenseDate"] = ::toJson(jsonDateTimeText(startOfIstDay(expenseDate)));
    if (!note.isEmpty())
        body["note"] = ::toJson(note);
    return body;
}

Json UpdateExpenseInput::toJson() const
{
    Json body = input.toJson();
    body["reason"] = ::toJson(reason);
    return body;
}
