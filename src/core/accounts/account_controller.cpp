/*
 * Holds account lists and a summary, and carries out the changes to them. load() runs its requests
 * side by side and publishes their results together, or the text of the first failure; a
 * generation token decides which of several overlapping loads may write. Each change wraps one
 * repository call in a function of the bearer token and gives it to mutate(), which leaves the
 * work to changeThenReload(). Creations and transfers also carry the caller's idempotency key, and
 * an update an optional version.
 */
#include "core/accounts/account_controller.h"

#include "core/auth/auth_controller.h"
#include "core/auth/request_failure.h"
#include "core/common/settled_request.h"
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
    // The failure comes back as a value and not as an exception, so load() can go on to wait for
    // the other requests whatever becomes of this one.
    SettledRequest<T> settled = co_await settleRequest(std::move(request));
    // The requests of one load share this record: a failure that comes second finds the message
    // set and leaves it.
    if (settled.failure && !first->message)
        first->message = userErrorText(settled.failure);
    co_return std::move(settled.value);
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
    // Turns null if the controller is deleted during one of the waits below.
    QPointer<AccountController> guard(this);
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
    if (!type)
        summaryTask.emplace(settle(auth.authorizedRequest(getSummary), first));

    // Awaiting in a fixed order costs no time, as all the requests are already running: with 1, 2
    // and 3 s they take about 3 s together, not 6.
    const std::optional<QList<Account>> accounts = co_await std::move(accountsTask);
    const std::optional<AccountTransactionPage> movements = co_await std::move(movementsTask);
    std::optional<AccountSummary> summary;
    if (summaryTask)
        summary = co_await std::move(*summaryTask);
    // One check after all the waits is enough, since nothing between them touches a member. If a
    // second load() starts while the first waits, the first ends here; the second holds the newer
    // token and will write the lists and clear m_loading.
    if (!guard || !m_loads.isCurrent(generation))
        co_return;

    if (first->message) {
        m_error = first->message;
    } else {
        m_accounts = *accounts;
        m_transactions = movements->items;
        // With a type filter no summary was requested, so m_summary is left alone and not
        // overwritten with an empty value.
        if (!type)
            m_summary = summary;
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<bool> AccountController::createAccount(AccountInput input, QString idempotencyKey)
{
    const AccountRepository repository = m_repository;
    // The key is captured by value, so every call of this function sends the same one.
    return mutate([repository, input, idempotencyKey](QString token) {
        return callIgnoringReply(repository, &AccountRepository::create, token, input, idempotencyKey);
    });
}

QCoro::Task<bool> AccountController::updateAccount(QString accountId, AccountInput input,
                                                  std::optional<qint64> version)
{
    const AccountRepository repository = m_repository;
    return mutate([repository, accountId, input, version](QString token) {
        return callIgnoringReply(repository, &AccountRepository::update, token, accountId, input, version);
    });
}

QCoro::Task<bool> AccountController::deleteAccount(QString accountId)
{
    const AccountRepository repository = m_repository;
    // The task of remove() is handed over as it is, without callIgnoringReply().
    return mutate([repository, accountId](QString token) { return repository.remove(token, accountId); });
}

QCoro::Task<bool> AccountController::transfer(QString fromAccountId, QString toAccountId, double amount, QString note,
                                              QString idempotencyKey)
{
    const AccountRepository repository = m_repository;
    return mutate([repository, fromAccountId, toAccountId, amount, note, idempotencyKey](QString token) {
        return callIgnoringReply(repository, &AccountRepository::transfer,
                                 token, fromAccountId, toAccountId, amount, note, idempotencyKey);
    });
}

QCoro::Task<bool> AccountController::createManualTransaction(QString accountId, ManualTransactionType type,
                                                             double amount, QString note, QString idempotencyKey)
{
    const AccountRepository repository = m_repository;
    return mutate([repository, accountId, type, amount, note, idempotencyKey](QString token) {
        return callIgnoringReply(repository, &AccountRepository::createManualTransaction,
                                 token, accountId, type, amount, note, idempotencyKey);
    });
}

QCoro::Task<bool> AccountController::mutate(Request request)
{
    // The two fields are passed as pointers to members, so the helper reaches them through the
    // controller. A change and a load share m_error, and load() clears it when it starts.
    return changeThenReload<AccountController>(this, &AccountController::m_error, m_auth, std::move(request),
                                               &AccountController::m_staleEditCurrent);
}

#include "moc_account_controller.cpp"
