#include "core/expenses/expense_controller.h"

#include "core/auth/auth_controller.h"

namespace {

// Both reads under one authorised call: the controller, and the sign-in with it, may be gone
// between them.
QCoro::Task<ExpenseBook> listBook(ExpenseRepository repository, std::optional<QString> categoryId,
                                  std::optional<PageRequest> pageRequest, QString token)
{
    ExpensePage page = co_await repository.list(token, categoryId, pageRequest);
    QList<ExpenseCategory> categories = co_await repository.listCategories(token);
    co_return ExpenseBook{std::move(page.items), page.total, page.totalAmount, std::move(categories)};
}

QCoro::Task<ExpenseBook> loadBook(AuthController &auth, ExpenseRepository repository,
                                  std::optional<QString> categoryId, std::optional<PageRequest> page)
{
    return auth.authorizedRequest([repository, categoryId, page](QString token) {
        return listBook(repository, categoryId, page, token);
    });
}

} // namespace

ExpenseController::ExpenseController(ExpenseRepository repository, AuthController &auth, QObject *parent)
    : ListLoader(auth, parent, Paging::Pages)
    , m_repository(std::move(repository))
{
}

ExpenseController::Request ExpenseController::request(std::optional<PageRequest> page) const
{
    return [&auth = auth(), repository = m_repository, categoryId = m_selectedCategoryId, page] {
        return loadBook(auth, repository, categoryId, page);
    };
}

QCoro::Task<> ExpenseController::filterByCategory(std::optional<QString> categoryId)
{
    m_selectedCategoryId = std::move(categoryId);
    return load();
}

QCoro::Task<bool> ExpenseController::createExpense(ExpenseInput input, QString idempotencyKey)
{
    const ExpenseRepository repository = m_repository;
    return changeThenReload([repository, input, idempotencyKey](QString token) {
        return callIgnoringReply(repository, &ExpenseRepository::create, token, input, idempotencyKey);
    });
}

QCoro::Task<bool> ExpenseController::updateExpense(QString expenseId, UpdateExpenseInput input,
                                                  std::optional<qint64> version)
{
    const ExpenseRepository repository = m_repository;
    return changeThenReload([repository, expenseId, input, version](QString token) {
        return callIgnoringReply(repository, &ExpenseRepository::update, token, expenseId, input, version);
    });
}

QCoro::Task<bool> ExpenseController::deleteExpense(QString expenseId, QString reason)
{
    const ExpenseRepository repository = m_repository;
    return changeThenReload([repository, expenseId, reason](QString token) {
        return repository.remove(token, expenseId, reason);
    });
}

QCoro::Task<bool> ExpenseController::createCategory(QString name, QString idempotencyKey)
{
    const ExpenseRepository repository = m_repository;
    return changeThenReload([repository, name, idempotencyKey](QString token) {
        return callIgnoringReply(repository, &ExpenseRepository::createCategory, token, name, idempotencyKey);
    });
}

#include "moc_expense_controller.cpp"
