#pragma once

#include "core/api/json.h"

#include <QString>

enum class AuthStatus {
    Unknown,         // at start, until the saved tokens have been read
    Unauthenticated,
    OtpSent,         // a code was sent to the pending address
    Authenticated,
};

// The signed-in user. Parsed strictly: a missing or mistyped member is a TypeError.
struct AuthUser {
    QString id;
    QString email;

    static AuthUser fromJson(const Json &json);
    bool operator==(const AuthUser &) const = default;
};

// The reply of a completed sign-in.
struct VerifyOtpResult {
    QString accessToken;
    QString refreshToken;
    AuthUser user;

    static VerifyOtpResult fromJson(const Json &json);
};

// A token pair, as store selection returns it.
struct AuthTokens {
    QString accessToken;
    QString refreshToken;

    static AuthTokens fromJson(const Json &json);
};
