#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcorotask.h>

#include <optional>

class BrowserSignIn;

// What the back-end needs to finish an identity-provider sign-in.
struct GoogleAuthResult {
    QString code;
    QString redirectUri;
    QString codeVerifier;
};

// The provider's endpoint and the desktop client's registration.
struct GoogleAuthConfig {
    QString authorizeUrl;
    QString clientId;
    QStringList scopes; // in the order sent
    quint16 port = 52173;

    static GoogleAuthConfig fromBuildSettings();
};

// Signs in through the system browser: authorisation code flow with PKCE (S256) and a plain
// HTTP loopback redirect. A random state goes out with the authorisation URL and only the
// redirect that brings it back is taken, so no other local program can hand in a code. Yields
// only the code; the back-end exchanges it.
class GoogleAuthService {
public:
    explicit GoogleAuthService(BrowserSignIn &browser, GoogleAuthConfig config = GoogleAuthConfig::fromBuildSettings());

    // A code, or nothing when the sign-in did not produce one for any reason (browser closed,
    // time-out, refusal, port busy).
    QCoro::Task<std::optional<GoogleAuthResult>> signIn();

    // "http://127.0.0.1:<port>": the loopback address as an IP literal, so no name lookup
    // (or IPv6 preference) can send the browser elsewhere.
    QString redirectUri() const;
    QUrl authorizationUrl(const QString &codeChallenge, const QString &state) const;

    // 64 secure random bytes in base64url without "=": 86 characters.
    static QString generateCodeVerifier();
    // 32 secure random bytes in base64url without "=": 43 characters.
    static QString generateState();
    // base64url(SHA-256(verifier)) without "=": 43 characters.
    static QString codeChallengeFor(const QString &verifier);

private:
    BrowserSignIn &m_browser;
    GoogleAuthConfig m_config;
};
