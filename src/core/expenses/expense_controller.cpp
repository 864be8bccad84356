#include "core/expenses/expense_controller.h"

#include "core/auth/auth_controller.h"
#include "core/auth/request_failure.h"
#include "core/common/user_error_text.h"

#include <QPointer>

namespace {

// The replies of the changes are parsed, so a malformed one counts as a failure, and dropped:
// the book is reloaded instead.

QCoro::Task<> createIgnoringReply(ExpenseRepository repository, QString token, ExpenseInput input)
{
    co_await repository.create(token, std::move(input));
}

QCoro::Task<> updateIgnoringReply(ExpenseRepository repository, QString token, QString expenseId,
                                  UpdateExpenseInput input)
{
    co_await repository.update(token, std::move(expenseId), std::move(input));
}

QCoro::Task<> createCategoryIgnoringReply(ExpenseRepository repository, QString token, QString name)
{
    co_await repository.createCategory(token, std::move(name));
}

} // namespace

ExpenseController::ExpenseController(ExpenseRepository repository, AuthController &auth, QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_auth(auth)
{
}

QCoro::Task<> ExpenseController::load()
{
    QPointer<ExpenseController> guard(this);
    const RequestGeneration::Token generation = m_loads.next();
    const ExpenseRepository repository = m_repository;
    const std::optional<QString> categoryId = m_selectedCategoryId;
    AuthController &auth = m_auth;

    m_loading = true;
    m_error.reset();
    Q_EMIT changed();

    std::optional<QString> failure;
    ExpensePage page;
    QList<ExpenseCategory> categories;
    try {
        const auto listPage = [repository, categoryId](QString token) { return repository.list(token, categoryId); };
        page = co_await auth.authorizedRequest(listPage);
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        const auto listCategories = [repository](QString token) { return repository.listCategories(token); };
        categories = co_await auth.authorizedRequest(listCategories);
    } catch (...) {
        failure = userErrorText(std::current_exception());
    }
    if (!guard || !m_loads.isCurrent(generation))
        co_return;

    if (failure) {
        m_error = failure;
    } else {
        m_items = std::move(page.items);
        m_total = page.total;
        m_totalAmount = page.totalAmount;
        m_categories = std::move(categories);
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> ExpenseController::filterByCategory(std::optional<QString> categoryId)
{
    m_selectedCategoryId = std::move(categoryId);
    return load();
}

QCoro::Task<bool> ExpenseController::createExpense(ExpenseInput input)
{
    const ExpenseRepository repository = m_repository;
    return mutate([repository, input](QString token) { return createIgnoringReply(repository, token, input); });
}

QCoro::Task<bool> ExpenseController::updateExpense(QString expenseId, UpdateExpenseInput input)
{
    const ExpenseRepository repository = m_repository;
    return mutate([repository, expenseId, input](QString token) {
        return updateIgnoringReply(repository, token, expenseId, input);
    });
}

QCoro::Task<bool> ExpenseController::deleteExpense(QString expenseId, QString reason)
{
    const ExpenseRepository repository = m_repository;
    return mutate([repository, expenseId, reason](QString token) {
        return repository.remove(token, expenseId, reason);
    });
}

QCoro::Task<bool> ExpenseController::createCategory(QString name)
{
    const ExpenseRepository repository = m_repository;
    return mutate([repository, name](QString token) { return createCategoryIgnoringReply(repository, token, name); });
}

QCoro::Task<bool> ExpenseController::mutate(Request request)
{
    QPointer<ExpenseController> guard(this);
    m_error.reset();
    const std::optional<QString> failure = co_await failureOfAuthorizedRequest(m_auth, std::move(request));
    if (!guard)
        co_return false;
    if (failure) {
        m_error = failure;
        Q_EMIT changed();
        co_return false;
    }
    co_await load();
    co_return true;
}

#include "moc_expense_controller.cpp"
