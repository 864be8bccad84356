#include "core/expenses/expense_controller.h"

#include "core/auth/auth_controller.h"

namespace {

QCoro::Task<ExpenseBook> loadBook(AuthController &auth, ExpenseRepository repository,
                                  std::optional<QString> categoryId)
{
    const auto listPage = [repository, categoryId](QString token) { return repository.list(token, categoryId); };
    ExpensePage page = co_await auth.authorizedRequest(listPage);
    const auto listCategories = [repository](QString token) { return repository.listCategories(token); };
    QList<ExpenseCategory> categories = co_await auth.authorizedRequest(listCategories);
    co_return ExpenseBook{std::move(page.items), page.total, page.totalAmount, std::move(categories)};
}

} // namespace

ExpenseController::ExpenseController(ExpenseRepository repository, AuthController &auth, QObject *parent)
    : ListLoader(auth, parent)
    , m_repository(std::move(repository))
{
}

ExpenseController::Request ExpenseController::request(std::optional<PageRequest>) const
{
    return [&auth = auth(), repository = m_repository, categoryId = m_selectedCategoryId] {
        return loadBook(auth, repository, categoryId);
    };
}

QCoro::Task<> ExpenseController::filterByCategory(std::optional<QString> categoryId)
{
    m_selectedCategoryId = std::move(categoryId);
    return load();
}

QCoro::Task<bool> ExpenseController::createExpense(ExpenseInput input)
{
    const ExpenseRepository repository = m_repository;
    return changeThenReload([repository, input](QString token) {
        return callIgnoringReply(repository, &ExpenseRepository::create, token, input);
    });
}

QCoro::Task<bool> ExpenseController::updateExpense(QString expenseId, UpdateExpenseInput input)
{
    const ExpenseRepository repository = m_repository;
    return changeThenReload([repository, expenseId, input](QString token) {
        return callIgnoringReply(repository, &ExpenseRepository::update, token, expenseId, input);
    });
}

QCoro::Task<bool> ExpenseController::deleteExpense(QString expenseId, QString reason)
{
    const ExpenseRepository repository = m_repository;
    return changeThenReload([repository, expenseId, reason](QString token) {
        return repository.remove(token, expenseId, reason);
    });
}

QCoro::Task<bool> ExpenseController::createCategory(QString name)
{
    const ExpenseRepository repository = m_repository;
    return changeThenReload([repository, name](QString token) {
        return callIgnoringReply(repository, &ExpenseRepository::createCategory, token, name);
    });
}

#include "moc_expense_controller.cpp"
