#include "dev_backend/parties_and_accounts/expense_book.h"

#include "dev_backend/catalogue/catalog_store.h"

#include <algorithm>

namespace devbackend {

ExpenseBook::Expense *ExpenseBook::expense(const std::string &id)
{
    const auto it = std::find_if(expenses.begin(), expenses.end(), [&](const Expense &e) { return e.id == id; });
    return it == expenses.end() ? nullptr : &*it;
}

const ExpenseBook::Category *ExpenseBook::category(const std::string &id) const
{
    const auto it =
        std::find_if(categories.begin(), categories.end(), [&](const Category &c) { return c.id == id; });
    return it == categories.end() ? nullptr : &*it;
}

std::string ExpenseBook::categoryNameOf(const Expense &expense) const
{
    const Category *named = expense.categoryId ? category(*expense.categoryId) : nullptr;
    return named ? named->name : "Uncategorized";
}

std::string ExpenseBook::movementNote(const Expense &expense) const
{
    std::string note = "Expense: " + categoryNameOf(expense);
    if (expense.note && !expense.note->empty())
        note += " · " + *expense.note;
    return note;
}

const ExpenseBook::Category *ExpenseBook::categoryNamed(const std::string &name) const
{
    const std::string wanted = toLowerAscii(name);
    const auto it = std::find_if(categories.begin(), categories.end(),
                                 [&](const Category &c) { return toLowerAscii(c.name) == wanted; });
    return it == categories.end() ? nullptr : &*it;
}

} // namespace devbackend
