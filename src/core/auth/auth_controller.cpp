#include "core/auth/auth_controller.h"

#include "core/common/user_error_text.h"
#include "platform/logging/log_categories.h"
#include "platform/storage/secure_store.h"

namespace {

const QString storageWarningText = QStringLiteral(
    "Your sign-in could not be saved on this computer. You will need to sign in again next time.");

// What the back-end's refusal of a code says of the next try.
AuthController::CodeRefusal refusalOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        if (e.statusCode() == 429)
            return AuthController::CodeRefusal::TooManyTries;
        if (e.statusCode() >= 400 && e.statusCode() < 500)
            return AuthController::CodeRefusal::WrongCode;
        return AuthController::CodeRefusal::None;
    } catch (...) {
        // Not an answer about the code: it may be sent again as it is.
        return AuthController::CodeRefusal::None;
    }
}

} // namespace

AuthController::AuthController(AuthRepository repository, SecureStore &tokenStore, GoogleAuthService *google,
                               QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_tokenStore(tokenStore)
    , m_google(google)
    , m_pendingSignOuts(new PendingSignOuts(m_repository, tokenStore, this))
{
}

QString AuthController::accountId() const
{
    if (m_user && !m_user->id.isEmpty())
        return m_user->id;
    return m_accountId;
}

QString AuthController::messageFor(const std::exception_ptr &error)
{
    return userErrorText(error, QStringLiteral("Could not reach the server: ") + errorDetailText(error));
}

void AuthController::setLoading()
{
    m_loading = true;
    m_errorMessage.reset();
    Q_EMIT changed();
}

void AuthController::clearLoading()
{
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> AuthController::bootstrap()
{
    QPointer<AuthController> guard(this);
    SecureStore &store = m_tokenStore;
    std::optional<QString> access;
    std::optional<QString> refresh;
    std::optional<QString> account;
    try {
        access = co_await store.read(accessTokenKey);
        refresh = co_await store.read(refreshTokenKey);
        account = co_await store.read(accountIdKey);
    } catch (...) {
        // No keyring: nothing was saved, so the user signs in again.
        access.reset();
    }
    if (!guard)
        co_return;
    // Sessions signed out earlier that the back-end did not end are asked again at each start.
    (void)m_pendingSignOuts->retry();
    // A sign-in that finished while the tokens were being read wins.
    if (m_status != AuthStatus::Unknown)
        co_return;
    if (!access || !refresh) {
        m_status = AuthStatus::Unauthenticated;
        Q_EMIT changed();
        co_return;
    }
    m_accessToken = access;
    m_refreshToken = refresh;
    m_accountId = account.value_or(QString());
    m_status = AuthStatus::Authenticated;
    ++m_session;
    Q_EMIT changed();

    try {
        const AuthRepository repository = m_repository;
        const auto fetchProfile = [repository](QString token) { return repository.fetchProfile(token); };
        const AuthUser profile = co_await authorizedRequest(fetchProfile);
        if (!guard || m_status != AuthStatus::Authenticated)
            co_return;
        m_user = profile;
        Q_EMIT changed();
        // A sign-in saved without its id (or with another's) gets it for the next start.
        if (profile.id != m_accountId) {
            m_accountId = profile.id;
            co_await storeAccountId(profile.id);
        }
    } catch (...) {
        // A refused refresh has signed out already; anything else leaves the user signed in.
    }
}

QCoro::Task<> AuthController::requestOtp(QString email)
{
    QPointer<AuthController> guard(this);
    const AuthRepository repository = m_repository;
    setLoading();
    std::exception_ptr error;
    try {
        co_await repository.requestOtp(email);
    } catch (...) {
        error = std::current_exception();
    }
    if (!guard)
        co_return;
    if (error) {
        m_errorMessage = messageFor(error);
    } else {
        m_pendingEmail = email;
        m_status = AuthStatus::OtpSent;
        // A new code: it may be tried.
        m_codeRefusal = CodeRefusal::None;
    }
    clearLoading();
}

QCoro::Task<> AuthController::verifyOtp(QString code)
{
    // The back-end takes no more tries of this code: only a new one helps.
    if (!m_pendingEmail || m_codeRefusal == CodeRefusal::TooManyTries)
        co_return;
    QPointer<AuthController> guard(this);
    const AuthRepository repository = m_repository;
    const QString email = *m_pendingEmail;
    m_codeRefusal = CodeRefusal::None;
    setLoading();
    try {
        const VerifyOtpResult result = co_await repository.verifyOtp(email, code);
        if (!guard)
            co_return;
        co_await completeLogin(result);
    } catch (...) {
        if (guard) {
            m_errorMessage = messageFor(std::current_exception());
            m_codeRefusal = refusalOf(std::current_exception());
        }
    }
    if (guard)
        clearLoading();
}

QCoro::Task<> AuthController::loginWithGoogle()
{
    if (!m_google)
        co_return;
    QPointer<AuthController> guard(this);
    GoogleAuthService *google = m_google;
    setLoading();
    std::optional<GoogleAuthResult> result;
    try {
        result = co_await google->signIn();
    } catch (...) {
        if (guard) {
            m_errorMessage = messageFor(std::current_exception());
            clearLoading();
        }
        co_return;
    }
    if (!guard)
        co_return;
    if (!result) {
        // Cancelled, timed out or refused: no message.
        clearLoading();
        co_return;
    }
    co_await completeGoogleSignIn(*result);
}

QCoro::Task<> AuthController::completeGoogleSignIn(GoogleAuthResult result)
{
    QPointer<AuthController> guard(this);
    const AuthRepository repository = m_repository;
    setLoading();
    try {
        const VerifyOtpResult reply = co_await repository.loginWithGoogle(result.code, result.redirectUri, result.codeVerifier);
        if (!guard)
            co_return;
        co_await completeLogin(reply);
    } catch (...) {
        if (guard)
            m_errorMessage = messageFor(std::current_exception());
    }
    if (guard)
        clearLoading();
}

void AuthController::editEmail()
{
    m_status = AuthStatus::Unauthenticated;
    m_errorMessage.reset();
    m_codeRefusal = CodeRefusal::None;
    Q_EMIT changed();
}

QCoro::Task<> AuthController::completeLogin(VerifyOtpResult result)
{
    QPointer<AuthController> guard(this);
    m_accessToken = result.accessToken;
    m_refreshToken = result.refreshToken;
    m_user = result.user;
    m_accountId = result.user.id;
    m_status = AuthStatus::Authenticated;
    m_codeRefusal = CodeRefusal::None;
    m_signOutWarning.reset();
    ++m_session;
    co_await storeTokens(result.accessToken, result.refreshToken);
    if (!guard)
        co_return;
    // Sessions signed out earlier that the back-end did not end are asked again at each sign-in.
    (void)m_pendingSignOuts->retry();
    co_await storeAccountId(result.user.id);
    if (!guard)
        co_return;
    if (m_signedInHook)
        m_signedInHook();
}

QCoro::Task<> AuthController::storeTokens(QString accessToken, QString refreshToken)
{
    QPointer<AuthController> guard(this);
    SecureStore &store = m_tokenStore;
    bool saved = true;
    try {
        co_await store.write(accessTokenKey, accessToken);
        co_await store.write(refreshTokenKey, refreshToken);
    } catch (const SecureStoreError &) {
        saved = false;
    }
    if (!guard)
        co_return;
    // Never written elsewhere: signed in for this run only, and the user is told.
    if (saved)
        m_storageWarning.reset();
    else
        m_storageWarning = storageWarningText;
}

QCoro::Task<> AuthController::storeAccountId(QString accountId)
{
    SecureStore &store = m_tokenStore;
    try {
        co_await store.write(accountIdKey, accountId);
    } catch (const SecureStoreError &) {
        // The tokens' own write has said whether the sign-in is kept; without the id a restored
        // sign-in learns it from the profile.
    }
}

QCoro::Task<AuthController::RefreshResult> AuthController::refreshSession(quint64 session)
{
    QPointer<AuthController> guard(this);
    const AuthRepository repository = m_repository;
    SecureStore &store = m_tokenStore;
    const QString refreshToken = *m_refreshToken;
    AuthTokens tokens;
    try {
        tokens = co_await repository.refresh(refreshToken);
    } catch (const ApiException &e) {
        if (!guard || session != m_session)
            co_return RefreshResult{RefreshOutcome::SessionEnded, std::current_exception()};
        // The back-end refused the refresh token; a server fault is not a refusal.
        const bool refused = e.statusCode() >= 400 && e.statusCode() < 500;
        co_return RefreshResult{refused ? RefreshOutcome::Refused : RefreshOutcome::Failed, std::current_exception()};
    } catch (...) {
        co_return RefreshResult{RefreshOutcome::Failed, std::current_exception()};
    }
    if (!guard || session != m_session)
        co_return RefreshResult{RefreshOutcome::SessionEnded, nullptr};
    m_accessToken = tokens.accessToken;
    // A rotated refresh token replaces the one sent, which the back-end no longer takes.
    if (!tokens.refreshToken.isEmpty())
        m_refreshToken = tokens.refreshToken;
    try {
        co_await store.write(accessTokenKey, tokens.accessToken);
        if (!tokens.refreshToken.isEmpty())
            co_await store.write(refreshTokenKey, tokens.refreshToken);
    } catch (const SecureStoreError &) {
        // The saved tokens stay the old ones; the next start signs in again if they are refused.
    }
    if (!guard || session != m_session)
        co_return RefreshResult{RefreshOutcome::SessionEnded, nullptr};
    co_return RefreshResult{RefreshOutcome::Refreshed, nullptr};
}

QCoro::Task<> AuthController::selectOrganization(QString organizationId)
{
    QPointer<AuthController> guard(this);
    const AuthRepository repository = m_repository;
    const quint64 session = m_session;
    const auto select = [repository, organizationId](QString token) {
        return repository.selectOrganization(token, organizationId);
    };
    const AuthTokens tokens = co_await authorizedRequest(select);
    // Signed out meanwhile: the store's tokens must not revive the session.
    if (!guard || session != m_session)
        co_return;
    m_accessToken = tokens.accessToken;
    m_refreshToken = tokens.refreshToken;
    // Calls still running with the former pair must not refresh or retry with this one.
    ++m_session;
    co_await storeTokens(tokens.accessToken, tokens.refreshToken);
    if (guard)
        Q_EMIT changed();
}

QCoro::Task<> AuthController::logout()
{
    QPointer<AuthController> guard(this);
    // Sent first, on copies of the tokens: the local sign-out below forgets them, and may wait on
    // the keyring.
    QCoro::Task<bool> serverSide = m_pendingSignOuts->end(m_accessToken, m_refreshToken);
    co_await signOutLocally();
    const bool ended = co_await serverSide;
    if (!guard || ended)
        co_return;
    // Signed out here all the same; the user learns that the session lives on the server for now.
    m_signOutWarning = signOutPendingText;
    Q_EMIT changed();
}

QCoro::Task<> AuthController::endSessionByFault()
{
    const bool draftKept = m_keptDraftCheck && m_keptDraftCheck(*this);
    m_errorMessage = draftKept ? sessionEndedDraftKeptText : sessionEndedText;
    qCWarning(logSession) << "The server refused the session; signed out" << (draftKept ? "with" : "without")
                          << "a bill kept as a draft";
    co_await signOutLocally();
}

QCoro::Task<> AuthController::signOutLocally()
{
    QPointer<AuthController> guard(this);
    SecureStore &store = m_tokenStore;
    ++m_session;
    m_accessToken.reset();
    m_refreshToken.reset();
    m_user.reset();
    m_accountId.clear();
    m_pendingEmail.reset();
    m_codeRefusal = CodeRefusal::None;
    m_status = AuthStatus::Unauthenticated;
    // Listeners close everything that belonged to the session now, not after the keyring,
    // which can take seconds.
    Q_EMIT changed();
    bool removed = true;
    try {
        co_await store.remove(accessTokenKey);
        co_await store.remove(refreshTokenKey);
        co_await store.remove(accountIdKey);
    } catch (const SecureStoreError &) {
        removed = false;
    }
    if (!guard || removed)
        co_return;
    m_storageWarning = QStringLiteral("The saved sign-in could not be removed from this computer.");
    Q_EMIT changed();
}

#include "moc_auth_controller.cpp"
