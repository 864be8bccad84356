/*
 * Keeps the accounts, their movements and an optional summary in step with the back-end. load()
 * starts its requests together, waits for all of them, then publishes either the whole result or
 * the first error. The changes go through mutate(), which sends one authorised request and, if it
 * succeeds, calls load(), so the lists come from the server and not from the reply. Listeners
 * learn of new state through the changed signal. The object may be deleted during a wait, so a
 * guard is checked before members are touched again.
 */
#include "core/account/account_controller.h"

#include "core/auth/auth_controller.h"
#include "core/auth/request_failure.h"
#include "core/common/user_error_text.h"

#include <QPointer>

#include <memory>

namespace {

// The text of the first of a load's requests to fail, in the order they completed.
struct FirstFailure {
    std::optional<QString> message;
};

// Waits for a request that has already started; a failure is noted (when it is the first) and
// gives none.
template <typename T>
QCoro::Task<std::optional<T>> settle(QCoro::Task<T> request, std::shared_ptr<FirstFailure> first)
{
    try {
        co_return co_await std::move(request);
    } catch (...) {
        // If the movements fail after 1 s and the accounts after 2 s, the movements' text is kept,
        // although the accounts are awaited first: each settle() coroutine advances by itself.
        if (!first->message)
            first->message = userErrorText(std::current_exception());
    }
    co_return std::nullopt;
}

// The mutations' replies are not used: the lists are reloaded instead.

QCoro::Task<> createIgnoringReply(AccountRepository repository, QString token, AccountInput input)
{
    // The parameters are taken by value and live in the coroutine's frame, so the lambda that made
    // the call may be gone while the request runs. The three functions below rely on the same.
    co_await repository.create(token, std::move(input));
}

QCoro::Task<> updateIgnoringReply(AccountRepository repository, QString token, QString accountId, AccountInput input)
{
    co_await repository.update(token, std::move(accountId), std::move(input));
}

QCoro::Task<> transferIgnoringReply(AccountRepository repository, QString token, QString fromAccountId,
                                    QString toAccountId, double amount, QString note)
{
    co_await repository.transfer(token, std::move(fromAccountId), std::move(toAccountId), amount, std::move(note));
}

QCoro::Task<> postEntryIgnoringReply(AccountRepository repository, QString token, QString accountId,
                                     ManualTransactionType type, double amount, QString note)
{
    co_await repository.createManualTransaction(token, std::move(accountId), type, amount, std::move(note));
}

} // namespace

AccountController::AccountController(AccountRepository repository, AuthController &auth,
                                     std::optional<QString> accountType, QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_auth(auth)
    , m_accountType(std::move(accountType))
{
}

QCoro::Task<> AccountController::load()
{
    QPointer<AccountController> guard(this);
    // A later load() takes a newer token, which lets this one tell after its waits that it has
    // been overtaken.
    const RequestGeneration::Token generation = m_loads.next();
    const AccountRepository repository = m_repository;
    const std::optional<QString> type = m_accountType;
    AuthController &auth = m_auth;

    m_loading = true;
    m_error.reset();
    Q_EMIT changed();

    // Every request starts here, each in its own authorised call, before any is awaited.
    auto first = std::make_shared<FirstFailure>();
    const auto listAccounts = [repository, type](QString token) { return repository.list(token, type); };
    const auto listMovements = [repository, type](QString token) {
        return repository.listAllTransactions(token, type);
    };
    const auto getSummary = [repository](QString token) { return repository.getSummary(token); };
    auto accountsTask = settle(auth.authorizedRequest(listAccounts), first);
    auto movementsTask = settle(auth.authorizedRequest(listMovements), first);
    std::optional<QCoro::Task<std::optional<AccountSummary>>> summaryTask;
    // The summary is requested only when no type filter is set; with a filter the task stays empty
    // and m_summary keeps its value.
    if (!type)
        summaryTask.emplace(settle(auth.authorizedRequest(getSummary), first));

    const std::optional<QList<Account>> accounts = co_await std::move(accountsTask);
    const std::optional<AccountTransactionPage> movements = co_await std::move(movementsTask);
    std::optional<AccountSummary> summary;
    if (summaryTask)
        summary = co_await std::move(*summaryTask);
    // The guard is tested first, since m_loads is itself a member. If load A is overtaken by load
    // B, A leaves here with its older lists dropped and m_loading untouched, as B is still running
    // and will clear it.
    if (!guard || !m_loads.isCurrent(generation))
        co_return;

    if (first->message) {
        m_error = first->message;
    } else {
        // No message means every settle() gave a value, so neither optional is empty here. After a
        // failure the previous lists stay in place beside the error.
        m_accounts = *accounts;
        m_transactions = movements->items;
        if (!type)
            m_summary = summary;
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<bool> AccountController::createAccount(AccountInput input)
{
    const AccountRepository repository = m_repository;
    return mutate([repository, input](QString token) { return createIgnoringReply(repository, token, input); });
}

QCoro::Task<bool> AccountController::updateAccount(QString accountId, AccountInput input)
{
    const AccountRepository repository = m_repository;
    return mutate([repository, accountId, input](QString token) {
        return updateIgnoringReply(repository, token, accountId, input);
    });
}

QCoro::Task<bool> AccountController::deleteAccount(QString accountId)
{
    const AccountRepository repository = m_repository;
    return mutate([repository, accountId](QString token) { return repository.remove(token, accountId); });
}

QCoro::Task<bool> AccountController::transfer(QString fromAccountId, QString toAccountId, double amount, QString note)
{
    const AccountRepository repository = m_repository;
    return mutate([repository, fromAccountId, toAccountId, amount, note](QString token) {
        return transferIgnoringReply(repository, token, fromAccountId, toAccountId, amount, note);
    });
}

QCoro::Task<bool> AccountController::createManualTransaction(QString accountId, ManualTransactionType type,
                                                             double amount, QString note)
{
    const AccountRepository repository = m_repository;
    return mutate([repository, accountId, type, amount, note](QString token) {
        return postEntryIgnoringReply(repository, token, accountId, type, amount, note);
    });
}

QCoro::Task<bool> AccountController::mutate(Request request)
{
    QPointer<AccountController> guard(this);
    // Cleared without a signal of its own; load() or the failure branch below announces the new
    // state.
    m_error.reset();
    const std::optional<QString> failure = co_await failureOfAuthorizedRequest(m_auth, std::move(request));
    if (!guard)
        co_return false;
    if (failure) {
        m_error = failure;
        Q_EMIT changed();
        co_return false;
    }
    // The answer is about the change alone: if the reload fails, this still gives true and the
    // reload's error is in m_error. No member is touched after this wait, so the guard needs no
    // second check.
    co_await load();
    co_return true;
}

#include "moc_account_controller.cpp"
