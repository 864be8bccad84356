/*
 * Puts each sign-in step on the network as JSON and turns replies into the types of auth_models.
 * The public methods are plain functions: they build path and body, then return the task of a
 * file-local coroutine that waits and parses. No token is remembered between calls; the caller
 * passes them in. Failures raise out of the task, except that sign-out first answers a 401 by
 * renewing the access token.
 */
#include "core/auth/auth_repository.h"

#include "core/api/api_exception.h"
#include "core/api/api_path.h"

namespace {

// Bodies are built outside coroutines: GCC 12 miscompiles braced lists inside them.
Json textObject(std::initializer_list<std::pair<const char *, QString>> members)
{
    Json body = Json::object();
    for (const auto &[key, value] : members)
        body[key] = toJson(value);
    return body;
}

// Parameters are taken by value so that they live in the coroutine's frame: the caller's
// temporaries may be gone while the request is still running.
QCoro::Task<> postIgnoringReply(ApiClient api, QString path, Json body)
{
    co_await api.post(path, std::move(body));
}

QCoro::Task<VerifyOtpResult> postForSignIn(ApiClient api, QString path, Json body)
{
    co_return VerifyOtpResult::fromJson(co_await api.post(path, std::move(body)));
}

// Less strict than AuthTokens::fromJson: a reply with only accessToken "A2" gives {"A2", ""}, and
// postSignOut reads the empty string as "keep the old refresh token".
QCoro::Task<AuthTokens> postForRefresh(ApiClient api, QString path, Json body)
{
    const Json reply = co_await api.post(path, std::move(body));
    co_return AuthTokens{jsonString(reply, "accessToken"), jsonOptionalString(reply, "refreshToken").value_or(QString())};
}

QCoro::Task<AuthTokens> postForTokens(ApiClient api, QString path, Json body, QString bearerToken)
{
    co_return AuthTokens::fromJson(co_await api.post(path, std::move(body), bearerToken));
}

QCoro::Task<AuthUser> getUser(ApiClient api, QString path, QString bearerToken)
{
    co_return AuthUser::fromJson(co_await api.get(path, bearerToken));
}

// The body of a refresh and of a sign-out alike.
Json refreshTokenBody(const QString &refreshToken)
{
    return textObject({{"refreshToken", refreshToken}});
}

// With an expired A1 and refresh token R1: log-out with A1 gets 401, the refresh with R1 brings A2
// and R2, and log-out goes out again with A2 and R2. There is no third try: a failed renewal or
// second log-out raises to the caller.
QCoro::Task<> postSignOut(ApiClient api, QString logoutPath, QString refreshPath, std::optional<QString> bearerToken,
                          QString refreshToken)
{
    try {
        const Json body = refreshTokenBody(refreshToken);
        co_await api.post(logoutPath, body, bearerToken);
        co_return;
    } catch (const ApiException &e) {
        // Only a 401 falls through. The renewal stands after the handler because co_await is not
        // allowed inside a catch block.
        if (e.statusCode() != 401)
            throw;
    }
    // Refused for want of a valid access token (none, or one that has expired): renewed once,
    // it still ends the session.
    const Json renewal = refreshTokenBody(refreshToken);
    const AuthTokens renewed = co_await postForRefresh(api, refreshPath, renewal);
    // A rotated refresh token is the one the back-end now holds for the session.
    const QString current = renewed.refreshToken.isEmpty() ? refreshToken : renewed.refreshToken;
    const Json retried = refreshTokenBody(current);
    co_await api.post(logoutPath, retried, renewed.accessToken);
}

} // namespace

AuthRepository::AuthRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QCoro::Task<> AuthRepository::requestOtp(QString email) const
{
    return postIgnoringReply(m_api, ApiPath{"auth", "otp", "request"}, textObject({{"email", email}}));
}

QCoro::Task<VerifyOtpResult> AuthRepository::verifyOtp(QString email, QString code) const
{
    return postForSignIn(m_api, ApiPath{"auth", "otp", "verify"}, textObject({{"email", email}, {"code", code}}));
}

QCoro::Task<VerifyOtpResult> AuthRepository::loginWithGoogle(QString code, QString redirectUri, QString codeVerifier) const
{
    return postForSignIn(m_api, ApiPath{"auth", "login-google"},
                         textObject({{"code", code}, {"redirectUri", redirectUri}, {"codeVerifier", codeVerifier}}));
}

QCoro::Task<AuthTokens> AuthRepository::refresh(QString refreshToken) const
{
    return postForRefresh(m_api, ApiPath{"auth", "refresh"}, refreshTokenBody(refreshToken));
}

QCoro::Task<AuthTokens> AuthRepository::selectOrganization(QString bearerToken, QString organizationId) const
{
    return postForTokens(m_api, ApiPath{"auth", "select-organization"},
                         textObject({{"organizationId", organizationId}}), bearerToken);
}

QCoro::Task<AuthUser> AuthRepository::fetchProfile(QString bearerToken) const
{
    return getUser(m_api, ApiPath{"auth", "me"}, bearerToken);
}

QCoro::Task<> AuthRepository::signOut(std::optional<QString> bearerToken, QString refreshToken) const
{
    // The deadline holds for each request by itself, so a sign-out that needs all three may take
    // about 15 seconds.
    return postSignOut(m_api.withDeadline(signOutDeadlineMs), ApiPath{"auth", "logout"}, ApiPath{"auth", "refresh"},
                       std::move(bearerToken), std::move(refreshToken));
}
