#include "core/auth/pending_sign_outs.h"

#include "core/api/api_exception.h"
#include "core/common/user_error_text.h"
#include "platform/logging/log_categories.h"
#include "platform/storage/secure_store.h"

#include <QPointer>

namespace {

// A 4xx other than a time-out or a rate limit is the back-end's word for good: the session has
// ended (the refresh token is refused) or the request will never be taken, so it is not asked
// again. No reply, a time-out or a server fault leave the session open for now.
bool backEndTookIt(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        const int status = e.statusCode();
        return status >= 400 && status < 500 && status != 408 && status != 429;
    } catch (...) {
        return false;
    }
}

void logNotEnded(const std::exception_ptr &failure)
{
    qCWarning(logSession).noquote() << QStringLiteral("Signed out here; the server did not end the session:")
                                    << failureLogLine(failure);
}

QStringList tokensFrom(const std::optional<QString> &saved)
{
    QStringList tokens;
    if (!saved)
        return tokens;
    try {
        for (const Json &token : parseJson(saved->toUtf8()))
            tokens.append(jsonToString(token));
    } catch (const std::exception &) {
        // Unreadable: nothing can be asked with it.
        tokens.clear();
    }
    return tokens;
}

QString savedForm(const QStringList &tokens)
{
    Json list = Json::array();
    for (const QString &token : tokens)
        list.push_back(toJson(token));
    return QString::fromUtf8(serializeJson(list));
}

} // namespace

PendingSignOuts::PendingSignOuts(AuthRepository repository, SecureStore &store, QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_store(store)
{
}

QCoro::Task<bool> PendingSignOuts::end(std::optional<QString> accessToken, std::optional<QString> refreshToken)
{
    if (!refreshToken)
        co_return true;
    QPointer<PendingSignOuts> guard(this);
    const AuthRepository repository = m_repository;
    const QString token = *refreshToken;
    // Kept before it is sent: a sign-out cut short by the app closing is asked again as well.
    (void)keep(token);
    std::exception_ptr failure;
    try {
        co_await repository.signOut(accessToken, token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logNotEnded(failure);
    const bool taken = !failure || backEndTookIt(failure);
    if (guard && taken)
        co_await forget(token);
    co_return taken;
}

QCoro::Task<> PendingSignOuts::retry()
{
    if (m_retrying)
        co_return;
    QPointer<PendingSignOuts> guard(this);
    const AuthRepository repository = m_repository;
    m_retrying = true;
    co_await load();
    if (!guard)
        co_return;
    const QStringList tokens = m_tokens;
    for (const QString &token : tokens) {
        std::exception_ptr failure;
        try {
            // Without the access token, long expired or gone: the refresh token names the session.
            co_await repository.signOut(std::nullopt, token);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            logNotEnded(failure);
        if (!guard)
            co_return;
        // Out of reach now: the others wait for the next time too.
        if (failure && !backEndTookIt(failure))
            break;
        co_await forget(token);
        if (!guard)
            co_return;
    }
    m_retrying = false;
}

QCoro::Task<> PendingSignOuts::keep(QString refreshToken)
{
    m_tokens.removeAll(refreshToken);
    m_tokens.append(refreshToken);
    while (m_tokens.size() > capacity)
        m_tokens.removeFirst();
    return persist();
}

QCoro::Task<> PendingSignOuts::forget(QString refreshToken)
{
    m_tokens.removeAll(refreshToken);
    return persist();
}

QCoro::Task<> PendingSignOuts::load()
{
    if (m_loaded)
        co_return;
    QPointer<PendingSignOuts> guard(this);
    SecureStore &store = m_store;
    std::optional<QString> saved;
    try {
        saved = co_await store.read(storeKey);
    } catch (...) {
        // No keyring: what this run keeps lives for this run only, and nothing is written over
        // what an earlier run may have kept.
        co_return;
    }
    if (!guard || m_loaded)
        co_return;
    m_loaded = true;
    QStringList tokens = tokensFrom(saved);
    for (const QString &token : std::as_const(m_tokens)) {
        tokens.removeAll(token);
        tokens.append(token);
    }
    while (tokens.size() > capacity)
        tokens.removeFirst();
    m_tokens = tokens;
}

QCoro::Task<> PendingSignOuts::persist()
{
    QPointer<PendingSignOuts> guard(this);
    co_await load();
    if (!guard || !m_loaded)
        co_return;
    // One writer at a time, so that an older list never lands after a newer one: the running one
    // writes again with what has changed meanwhile.
    if (m_writing) {
        m_writeAgain = true;
        co_return;
    }
    SecureStore &store = m_store;
    m_writing = true;
    do {
        m_writeAgain = false;
        const QStringList tokens = m_tokens;
        try {
            if (tokens.isEmpty())
                co_await store.remove(storeKey);
            else
                co_await store.write(storeKey, savedForm(tokens));
        } catch (...) {
            // Kept in memory: this run still asks again at the next sign-in.
        }
        if (!guard)
            co_return;
    } while (m_writeAgain);
    m_writing = false;
}

#include "moc_pending_sign_outs.cpp"
