#include "core/auth/auth_models.h"

#include "core/api/type_error.h"

AuthUser AuthUser::fromJson(const Json &json)
{
    AuthUser user{jsonString(json, "id"), jsonString(json, "email")};
    // "name" is not kept, but must be text or null when present.
    jsonOptionalString(json, "name");
    return user;
}

VerifyOtpResult VerifyOtpResult::fromJson(const Json &json)
{
    return {jsonString(json, "accessToken"), jsonString(json, "refreshToken"),
            AuthUser::fromJson(jsonObject(json, "user"))};
}

AuthTokens AuthTokens::fromJson(const Json &json)
{
    return {jsonString(json, "accessToken"), jsonString(json, "refreshToken")};
}
