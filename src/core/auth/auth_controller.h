#pragma once

#include "core/api/api_exception.h"
#include "core/api/state_error.h"
#include "core/auth/auth_models.h"
#include "core/auth/auth_repository.h"
#include "core/auth/google_auth_service.h"
#include "core/auth/pending_sign_outs.h"

#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

class SecureStore;

// Who is signed in and with which tokens; the only road by which authenticated requests reach
// the back-end. Emits changed() after every visible change.
class AuthController : public QObject {
    Q_OBJECT
public:
    static inline const QString accessTokenKey = QStringLiteral("auth.accessToken");
    static inline const QString refreshTokenKey = QStringLiteral("auth.refreshToken");
    // Saved with the tokens, so that a restored sign-in knows whose it is before the profile loads.
    static inline const QString accountIdKey = QStringLiteral("auth.userId");
    // Why the sign-in page is back when a fault ended the session (the back-end refused the
    // refresh, or the call again after it), and whether the bill on screen is kept as a draft.
    static inline const QString sessionEndedText = QStringLiteral("Your session ended. Sign in again.");
    static inline const QString sessionEndedDraftKeptText =
        QStringLiteral("Your session ended. Sign in again: your bill is kept as a draft.");
    // Why the user, signed out here, should know that the session is still open on the server.
    static inline const QString signOutPendingText = QStringLiteral(
        "Signed out here; the server could not end the session yet and will be asked again.");

    // What the back-end's answer to the last code tried says of the next try.
    enum class CodeRefusal {
        None,         // no refusal: taken, not tried yet, or not answered (it may be sent again)
        WrongCode,    // that code was refused: another may be typed
        TooManyTries, // no more tries of this code: only a new code helps
    };

    // google may be null where no browser sign-in is offered.
    AuthController(AuthRepository repository, SecureStore &tokenStore, GoogleAuthService *google = nullptr,
                   QObject *parent = nullptr);

    AuthStatus status() const { return m_status; }
    std::optional<QString> pendingEmail() const { return m_pendingEmail; }
    std::optional<QString> accessToken() const { return m_accessToken; }
    std::optional<QString> refreshToken() const { return m_refreshToken; }
    std::optional<AuthUser> user() const { return m_user; }
    // Whose the session is: the profile's id, or before it has loaded the id saved with the
    // restored tokens; empty when signed out (or when a sign-in saved before ids were kept is
    // restored and its profile has not loaded).
    QString accountId() const;
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    bool isLoading() const { return m_loading; }
    CodeRefusal codeRefusal() const { return m_codeRefusal; }
    // Set when the credential store refused the tokens: signed in for this run only.
    std::optional<QString> storageWarning() const { return m_storageWarning; }
    // Set when the user signed out here and the back-end could not end the session; cleared at
    // the next sign-in.
    std::optional<QString> signOutWarning() const { return m_signOutWarning; }

    // Called after every completed sign-in (the analytics event).
    void setSignedInHook(std::function<void()> hook) { m_signedInHook = std::move(hook); }
    // Asked, still signed in, as a fault ends the session: whether the user's unsaved bill is kept
    // as a draft, which the sign-in page then says.
    void setKeptDraftCheck(std::function<bool(const AuthController &)> check) { m_keptDraftCheck = std::move(check); }

    // Restores the saved sign-in, then fetches the profile. Never raises.
    QCoro::Task<> bootstrap();
    // The sign-in steps never raise: failures land in errorMessage().
    QCoro::Task<> requestOtp(QString email);
    // Sends nothing once the back-end takes no more tries of the code (until a new one is sent).
    QCoro::Task<> verifyOtp(QString code);
    QCoro::Task<> loginWithGoogle();
    QCoro::Task<> completeGoogleSignIn(GoogleAuthResult result);
    void editEmail();

    // Exchanges the tokens for the tokens of one store. Raises on failure.
    QCoro::Task<> selectOrganization(QString organizationId);
    // The user's sign-out: signs out locally at once, whatever the back-end says, and asks the
    // back-end to end the session (briefly). When it cannot, the refresh token is kept in the
    // credential store to be asked again, and signOutWarning() says so.
    QCoro::Task<> logout();

    // Runs request(accessToken). On a 401 while a refresh token is held, refreshes once and runs
    // it again with the new token. Signs out only when the back-end refuses the refresh or the
    // retried call answers 401 again; every other failure reaches the caller unchanged with the
    // user still signed in. A call whose token pair was replaced meanwhile (a store exchange,
    // a sign-out) gets its 401 unchanged: it never refreshes or retries with another pair.
    // request is a callable QString -> QCoro::Task<T>.
    template <typename F>
    auto authorizedRequest(F request) -> decltype(request(QString()))
    {
        using TaskT = decltype(request(QString()));
        return runAuthorized<typename TaskTraits<TaskT>::Value>(std::move(request));
    }

    // The text a sign-in step shows for a failure.
    static QString messageFor(const std::exception_ptr &error);

Q_SIGNALS:
    void changed();

private:
    template <typename T>
    struct TaskTraits;
    template <typename T>
    struct TaskTraits<QCoro::Task<T>> {
        using Value = T;
    };

    enum class RefreshOutcome { Refreshed, Refused, Failed, SessionEnded };
    struct RefreshResult {
        RefreshOutcome outcome;
        std::exception_ptr error; // the refresh's own failure, when it failed
    };

    template <typename T, typename F>
    QCoro::Task<T> runAuthorized(F request);

    // Refreshes the access token of the given session.
    QCoro::Task<RefreshResult> refreshSession(quint64 session);

    // Forgets the tokens, here and in the keyring.
    QCoro::Task<> signOutLocally();
    // The back-end refused the session: signs out locally, and the sign-in page says why.
    QCoro::Task<> endSessionByFault();
    QCoro::Task<> storeAccountId(QString accountId);

    void setLoading();
    void clearLoading();
    QCoro::Task<> completeLogin(VerifyOtpResult result);
    QCoro::Task<> storeTokens(QString accessToken, QString refreshToken);

    AuthRepository m_repository;
    SecureStore &m_tokenStore;
    GoogleAuthService *m_google;
    PendingSignOuts *m_pendingSignOuts;
    std::function<void()> m_signedInHook;
    std::function<bool(const AuthController &)> m_keptDraftCheck;

    AuthStatus m_status = AuthStatus::Unknown;
    std::optional<QString> m_pendingEmail;
    std::optional<QString> m_accessToken;
    std::optional<QString> m_refreshToken;
    std::optional<AuthUser> m_user;
    QString m_accountId; // the restored one, until the profile says
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_storageWarning;
    std::optional<QString> m_signOutWarning;
    CodeRefusal m_codeRefusal = CodeRefusal::None;
    bool m_loading = false;
    // Changes whenever the token pair is replaced (sign-in, sign-out, store exchange), so a late
    // reply cannot revive an ended session nor refresh or retry with another store's tokens.
    quint64 m_session = 0;
};

template <typename T, typename F>
QCoro::Task<T> AuthController::runAuthorized(F request)
{
    QPointer<AuthController> guard(this);
    if (!m_accessToken)
        throw StateError(QStringLiteral("authorizedRequest called while not authenticated."));
    const quint64 session = m_session;

    // The first attempt, and once more after a refresh.
    for (bool retried = false;; retried = true) {
        std::exception_ptr unauthorized;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await request(*m_accessToken);
                co_return;
            } else {
                co_return co_await request(*m_accessToken);
            }
        } catch (const ApiException &e) {
            if (e.statusCode() != 401)
                throw;
            unauthorized = std::current_exception();
        }
        if (retried) {
            // Refused even with a fresh token: the session is over, and the sign-in page says why.
            if (guard && session == m_session)
                co_await endSessionByFault();
            std::rethrow_exception(unauthorized);
        }
        if (!guard || !m_refreshToken || session != m_session)
            std::rethrow_exception(unauthorized);

        const RefreshResult refreshed = co_await refreshSession(session);
        if (refreshed.outcome == RefreshOutcome::SessionEnded || !guard)
            std::rethrow_exception(unauthorized);
        if (refreshed.outcome == RefreshOutcome::Refused)
            co_await endSessionByFault();
        if (refreshed.outcome != RefreshOutcome::Refreshed)
            std::rethrow_exception(refreshed.error);
    }
}
