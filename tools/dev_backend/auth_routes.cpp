/*
 * Signs users in and hands out tokens. Two ways lead to signInResult: a one-time code sent for an
 * address, and a provider code made by the sign-in page, its approve step and then
 * /auth/login-google. Both give a token pair for the user; /auth/select-organization then issues
 * another pair for a store the user belongs to, and /auth/refresh makes new access tokens from a
 * refresh token. Codes and tokens live in maps of the shared store, so the handlers that touch it
 * hold backend.mutex().
 */
#include "auth_routes.h"

#include "dev_backend.h"
#include "http_util.h"

#include <httplib.h>

#include <chrono>
#include <regex>

namespace devbackend {

namespace {

using namespace std::chrono_literals;

// Used for both kinds of code, the one sent for an address and the one the provider page gives.
constexpr auto codeLifetime = 5min;
// Counts from the moment of issue and applies to access tokens only; a refresh token is stored
// with its user and store alone.
constexpr auto accessTokenLifetime = 15min;

// The name is sent as null for each user, so the key is present though there is no value to show.
Json userJson(const DemoStore::User &user)
{
    return Json{{"id", user.id}, {"email", user.email}, {"name", nullptr}};
}

// Writes to the shared maps, so the caller must hold the backend's mutex. It adds a pair and
// removes none: a user can have several sessions side by side.
Json tokenPair(DevBackend &backend, const std::string &userId, const std::string &organizationId)
{
    DemoStore &store = backend.store();
    const std::string access = randomToken();
    const std::string refresh = randomToken();
    store.accessTokens[access] = {userId, organizationId, backend.now() + accessTokenLifetime};
    store.refreshTokens[refresh] = {userId, organizationId};
    return Json{{"accessToken", access}, {"refreshToken", refresh}};
}

// Shared end of both sign-in ways, called with the mutex held. The pair is not tied to a store
// picked by the user; that happens in /auth/select-organization.
Json signInResult(DevBackend &backend, const DemoStore::User &user)
{
    Json result = tokenPair(backend, user.id, "");
    result["user"] = userJson(user);
    return result;
}

// Only the loopback redirect of the desktop client is served, so the page is no open redirect.
bool isLoopbackRedirect(const std::string &uri)
{
    static const std::regex loopback(R"(http://(127\.0\.0\.1|localhost):[0-9]{1,5}/?)");
    return std::regex_match(uri, loopback);
}

// Needed because request values are put inside double-quoted attributes of the sign-in page, where
// a bare quote would end the attribute. Each input character is handled once, so the & of an added
// entity is not escaped again.
std::string htmlEscape(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string queryEncode(const std::string &text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a negative char is not allowed in std::isalnum and would give a
    // wrong index into hex.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Splits the byte into its two halves: '=' is 0x3D, so 3 and 13 pick '3' and 'D' and
            // give %3D. Text in UTF-8 is encoded byte by byte.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

void registerAuthRoutes(httplib::Server &server, DevBackend &backend)
{
    // The handlers keep a reference to the backend, which must therefore outlive the server.
    server.Post("/auth/otp/request", [&backend](const httplib::Request &req, httplib::Response &res) {
        const auto body = objectBody(req, res);
        if (!body)
            return;
        const auto email = textMember(*body, "email", res);
        if (!email)
            return;
        if (email->find('@') == std::string::npos) {
            sendError(res, 400, "Enter a valid email address");
            return;
        }
        std::lock_guard lock(backend.mutex());
        const std::string code = randomDigits(6);
        // The address is the key, so a second request replaces the first code and only the newest
        // one works. Verifying must name the address in the same form.
        backend.store().oneTimeCodes[*email] = {code, backend.now() + codeLifetime};
        // The code goes out through the backend's notice; the reply says only that it was sent.
        backend.notice("One-time code for " + *email + ": " + code);
        sendJson(res, 200, Json{{"message", "Code sent"}});
    });

    server.Post("/auth/otp/verify", [&backend](const httplib::Request &req, httplib::Response &res) {
        const auto body = objectBody(req, res);
        if (!body)
            return;
        const auto email = textMember(*body, "email", res);
        // The code is read only when the address was there, so a body lacking both gets one error
        // and not two.
        const auto code = email ? textMember(*body, "code", res) : std::nullopt;
        if (!code)
            return;
        std::lock_guard lock(backend.mutex());
        DemoStore &store = backend.store();
        const auto it = store.oneTimeCodes.find(*email);
        // Unknown address, wrong code and late code share one answer. A code is still good at the
        // very instant it expires, as only an earlier expiry is refused.
        if (it == store.oneTimeCodes.end() || it->second.code != *code || it->second.expiresAt < backend.now()) {
            sendError(res, 400, "Invalid or expired code");
            return;
        }
        // A code works once. A failed try returns above and leaves it in place until it expires or
        // is replaced.
        store.oneTimeCodes.erase(it);
        sendJson(res, 200, signInResult(backend, store.userForEmail(*email)));
    });

    server.Post("/auth/login-google", [&backend](const httplib::Request &req, httplib::Response &res) {
        const auto body = objectBody(req, res);
        if (!body)
            return;
        const auto code = textMember(*body, "code", res);
        const auto redirectUri = code ? textMember(*body, "redirectUri", res) : std::nullopt;
        // Each member is read only if the one before was found, so one missing member gives one
        // error; testing the last then covers all three.
        const auto verifier = redirectUri ? textMember(*body, "codeVerifier", res) : std::nullopt;
        if (!verifier)
            return;
        std::lock_guard lock(backend.mutex());
        DemoStore &store = backend.store();
        const auto it = store.providerCodes.find(*code);
        // The redirect address must equal, character for character, the one the approve step
        // stored, and the verifier must hash to the stored challenge. That ties the code to the
        // client that began the sign-in.
        if (it == store.providerCodes.end() || it->second.expiresAt < backend.now()
            || it->second.redirectUri != *redirectUri || it->second.codeChallenge != pkceChallenge(*verifier)) {
            sendError(res, 401, "Google sign-in failed");
            return;
        }
        // Copied before the erase, which destroys the entry it is read from.
        const std::string email = it->second.email;
        store.providerCodes.erase(it);
        sendJson(res, 200, signInResult(backend, store.userForEmail(email)));
    });

    server.Post("/auth/refresh", [&backend](const httplib::Request &req, httplib::Response &res) {
        const auto body = objectBody(req, res);
        if (!body)
            return;
        const auto refresh = textMember(*body, "refreshToken", res);
        if (!refresh)
            return;
        std::lock_guard lock(backend.mutex());
        DemoStore &store = backend.store();
        const auto it = store.refreshTokens.find(*refresh);
        if (it == store.refreshTokens.end()) {
            sendError(res, 401, "Session expired. Please sign in again.");
            return;
        }
        const std::string access = randomToken();
        // The new token takes over the user and store of the refresh token, so a chosen store
        // survives a refresh. The refresh token stays valid and is not replaced; the reply carries
        // the access token alone.
        store.accessTokens[access] = {it->second.userId, it->second.organizationId, backend.now() + accessTokenLifetime};
        sendJson(res, 200, Json{{"accessToken", access}});
    });

    server.Get("/auth/me", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const auto session = backend.authenticate(req, res);
        if (!session)
            return;
        // at() throws for an id it doesn't know, so a user must stay in the store as long as
        // tokens name them.
        sendJson(res, 200, userJson(backend.store().users.at(session->userId)));
    });

    server.Post("/auth/select-organization", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const auto session = backend.authenticate(req, res);
        if (!session)
            return;
        const auto body = objectBody(req, res);
        if (!body)
            return;
        const auto organizationId = textMember(*body, "organizationId", res);
        if (!organizationId)
            return;
        // Checked before any token is made, since the new pair carries the store id and is the
        // later proof of which store was chosen.
        if (!backend.store().membershipOf(session->userId, *organizationId)) {
            sendError(res, 403, "You are not a member of this store");
            return;
        }
        // The store is chosen by issuing a new pair, not by altering the present session: the
        // client has to switch to these tokens.
        sendJson(res, 200, tokenPair(backend, session->userId, *organizationId));
    });

    // The stand-in identity provider: a page that asks which address to sign in with and
    // sends the browser back to the desktop client's loopback address with a code.
    server.Get("/o/oauth2/v2/auth", [](const httplib::Request &req, httplib::Response &res) {
        // Needs neither the backend nor its mutex: nothing is stored yet, and the values travel on
        // to the approve step in the form's hidden fields.
        const std::string redirectUri = req.get_param_value("redirect_uri");
        const std::string challenge = req.get_param_value("code_challenge");
        const std::string state = req.get_param_value("state");
        // Only S256 is taken, because /auth/login-google compares the stored challenge with the
        // result of pkceChallenge and has no branch for another method.
        if (!isLoopbackRedirect(redirectUri) || challenge.empty() || req.get_param_value("response_type") != "code"
            || req.get_param_value("code_challenge_method") != "S256") {
            res.status = 400;
            res.set_content("Bad authorisation request", "text/plain; charset=utf-8");
            return;
        }
        const std::string page = "<!doctype html><html><head><meta charset=\"utf-8\"><title>Sign in</title></head>"
                                 "<body style=\"font-family:sans-serif;max-width:360px;margin:80px auto\">"
                                 "<h2>Development sign-in</h2>"
                                 "<form method=\"get\" action=\"/o/oauth2/v2/auth/approve\">"
                                 "<input type=\"hidden\" name=\"redirect_uri\" value=\"" + htmlEscape(redirectUri) + "\">"
                                 "<input type=\"hidden\" name=\"code_challenge\" value=\"" + htmlEscape(challenge) + "\">"
                                 "<input type=\"hidden\" name=\"state\" value=\"" + htmlEscape(state) + "\">"
                                 "<p><label>Account <input name=\"email\" value=\"owner@demo.tessaly.in\"></label></p>"
                                 "<p><button type=\"submit\">Continue</button></p></form></body></html>";
        res.set_content(page, "text/html; charset=utf-8");
    });

    server.Get("/o/oauth2/v2/auth/approve", [&backend](const httplib::Request &req, httplib::Response &res) {
        const std::string redirectUri = req.get_param_value("redirect_uri");
        const std::string challenge = req.get_param_value("code_challenge");
        const std::string email = req.get_param_value("email");
        // Checked again because this is a request of its own and its values need not come from the
        // page above.
        if (!isLoopbackRedirect(redirectUri) || challenge.empty() || email.find('@') == std::string::npos) {
            res.status = 400;
            res.set_content("Bad authorisation request", "text/plain; charset=utf-8");
            return;
        }
        std::lock_guard lock(backend.mutex());
        const std::string code = randomToken(16);
        // Keeps the challenge and redirect address beside the e-mail, as /auth/login-google
        // compares both before it gives out tokens.
        backend.store().providerCodes[code] = {email, challenge, redirectUri, backend.now() + codeLifetime};
        // The state comes back as it was sent, so the client knows the redirect answers its own request.
        std::string location = redirectUri + "?code=" + queryEncode(code);
        if (req.has_param("state"))
            location += "&state=" + queryEncode(req.get_param_value("state"));
        res.set_redirect(location);
    });
}

} // namespace devbackend
