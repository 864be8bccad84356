#pragma once

#include "core/api/api_client.h"
#include "core/auth/auth_models.h"

// The "/auth" family.
class AuthRepository {
public:
    explicit AuthRepository(ApiClient api);

    QCoro::Task<> requestOtp(QString email) const;
    QCoro::Task<VerifyOtpResult> verifyOtp(QString email, QString code) const;
    QCoro::Task<VerifyOtpResult> loginWithGoogle(QString code, QString redirectUri, QString codeVerifier) const;
    // A new access token, and the refresh token that replaces the one sent when the back-end
    // rotates it (empty when it does not).
    QCoro::Task<AuthTokens> refresh(QString refreshToken) const;
    QCoro::Task<AuthTokens> selectOrganization(QString bearerToken, QString organizationId) const;
    QCoro::Task<AuthUser> fetchProfile(QString bearerToken) const;
    // Ends the session on the back-end: POST "/auth/logout" revokes the refresh token and the
    // access token's session. Without an access token, or with one that has expired (401), it is
    // renewed once with the refresh token so that the session can still be ended. Each request
    // must end within signOutDeadlineMs: signing out never waits long on the network.
    QCoro::Task<> signOut(std::optional<QString> bearerToken, QString refreshToken) const;

    static constexpr int signOutDeadlineMs = 5000;

private:
    ApiClient m_api;
};
