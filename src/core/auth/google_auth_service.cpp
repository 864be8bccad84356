/*
 * Runs the browser half of an OAuth sign-in and hands back what the code exchange needs. signIn()
 * makes a fresh verifier and state, sends the browser out with the verifier's hash, and waits for
 * the redirect to the loopback address. The verifier itself leaves only in the result, beside the
 * code it belongs to.
 */
#include "core/auth/google_auth_service.h"

#include "build_settings.h"
#include "core/api/query_string.h"
#include "platform/auth/browser_sign_in.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace {

QString base64Url(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// count secure random bytes (a multiple of 4) in base64url.
QString randomBase64Url(qsizetype count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    // The generator fills whole 32-bit words, hence the multiple of 4: 64 bytes are 16 words.
    // Every byte is overwritten, so the array may start uninitialised.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(bytes.data()),
                                         reinterpret_cast<quint32 *>(bytes.data() + bytes.size()));
    return base64Url(bytes);
}

} // namespace

GoogleAuthConfig GoogleAuthConfig::fromBuildSettings()
{
    return {BuildSettings::oauthAuthorizeUrl(),
            BuildSettings::oauthClientId(),
            {QStringLiteral("openid"), BuildSettings::oauthEmailScope(),
             BuildSettings::oauthProfileScope()},
            52173};
}

GoogleAuthService::GoogleAuthService(BrowserSignIn &browser, GoogleAuthConfig config)
    : m_browser(browser)
    , m_config(std::move(config))
{
}

QString GoogleAuthService::redirectUri() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_config.port);
}

QUrl GoogleAuthService::authorizationUrl(const QString &codeChallenge, const QString &state) const
{
    const QString query = QueryString()
                              .add(QStringLiteral("client_id"), m_config.clientId)
                              .add(QStringLiteral("redirect_uri"), redirectUri())
                              .add(QStringLiteral("response_type"), QStringLiteral("code"))
                              .add(QStringLiteral("scope"), m_config.scopes.join(QLatin1Char(' ')))
                              .add(QStringLiteral("code_challenge"), codeChallenge)
                              .add(QStringLiteral("code_challenge_method"), QStringLiteral("S256"))
                              .add(QStringLiteral("prompt"), QStringLiteral("select_account"))
                              .add(QStringLiteral("state"), state)
                              .toString();
    // The query is taken as already percent-encoded; parsing it as such keeps its escapes from
    // being encoded a second time.
    return QUrl::fromEncoded((m_config.authorizeUrl + QLatin1Char('?') + query).toUtf8(), QUrl::StrictMode);
}

QString GoogleAuthService::generateCodeVerifier()
{
    return randomBase64Url(64);
}

QString GoogleAuthService::generateState()
{
    return randomBase64Url(32);
}

QString GoogleAuthService::codeChallengeFor(const QString &verifier)
{
    // Hashes the verifier's text as sent, its 86 characters, not the 64 random bytes behind it.
    return base64Url(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
}

QCoro::Task<std::optional<GoogleAuthResult>> GoogleAuthService::signIn()
{
    // What is needed after the wait is held in locals, so the coroutine does not touch this object
    // once the browser answers.
    BrowserSignIn &browser = m_browser;
    const QString verifier = generateCodeVerifier();
    const QString state = generateState();
    // One string serves the authorisation URL, the awaited callback and the result, because OAuth
    // wants the same redirect address repeated when the code is exchanged.
    const QString redirect = redirectUri();
    const QUrl url = authorizationUrl(codeChallengeFor(verifier), state);
    const QUrl callback(redirect);

    QUrl returned;
    try {
        returned = co_await browser.authenticate(url, callback, state);
    } catch (...) {
        // Closed, timed out or could not listen: a cancellation, not an error.
        co_return std::nullopt;
    }
    // Decoded in full, so "4%2Fab" in the redirect becomes "4/ab". A redirect without a code, as
    // after a refusal, gives an empty string and counts as a cancellation.
    const QString code = QUrlQuery(returned).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    if (code.isEmpty())
        co_return std::nullopt;
    co_return GoogleAuthResult{code, redirect, verifier};
}
