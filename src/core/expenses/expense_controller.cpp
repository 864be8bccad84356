#include "core/expenses/expense_controller.h"

#include "core/auth/auth_controller.h"
#include "core/auth/request_failure.h"
#include "core/common/user_error_text.h"

#include <QPointer>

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
    return mutate([repository, input](QString token) {
        return callIgnoringReply(repository, &ExpenseRepository::create, token, input);
    });
}

QCoro::Task<bool> ExpenseController::updateExpense(QString expenseId, UpdateExpenseInput input)
{
    const ExpenseRepository repository = m_repository;
    return mutate([repository, expenseId, input](QString token) {
        return callIgnoringReply(repository, &ExpenseRepository::update, token, expenseId, input);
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
    return mutate([repository, name](QString token) {
        return callIgnoringReply(repository, &ExpenseRepository::createCategory, token, name);
    });
}

QCoro::Task<bool> ExpenseController::mutate(Request request)
{
    return changeThenReload<ExpenseController>(this, &ExpenseController::m_error, m_auth, std::move(request));
}

#include "moc_expense_controller.cpp"
