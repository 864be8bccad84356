#include "dev_backend/auth_and_stores/auth_routes.h"

#include "dev_backend/dev_backend.h"
#include "dev_backend/server/http_util.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"
#include "dev_backend/server/text_checks.h"

#include <chrono>
#include <string_view>

namespace devbackend {

namespace {

using namespace std::chrono_literals;

// Holds for one-time codes and for the provider's codes alike.
constexpr auto codeLifetime = 5min;
// Wrong codes: a code is spent after this many, and an address waits addressLockout after
// twice as many across its codes.
constexpr int wrongCodesPerCode = 5;
// The count per address outlives a code: after five wrong answers a new code brings five more
// tries, and the tenth wrong one locks the address.
constexpr int wrongCodesPerAddress = 2 * wrongCodesPerCode;
constexpr auto addressLockout = 15min;
constexpr auto accessTokenLifetime = 15min;
constexpr auto refreshTokenLifetime = std::chrono::hours(24 * 30);
// How long a used refresh token still answers with its successor.
constexpr auto rotationGrace = 1min;

Json userJson(const DemoStore::User &user)
{
    return Json{{"id", user.id}, {"email", user.email}, {"name", nullptr}};
}

// An empty organizationId means no store is chosen yet. The two empty fields of the refresh entry
// are its use time and successor, which refreshToken fills in; an empty successor marks the token
// as unused.
Json tokenPair(RouteCall &call, const std::string &userId, const std::string &organizationId, const std::string &sessionId)
{
    DemoStore &store = call.store();
    const std::string access = randomToken();
    const std::string refresh = randomToken();
    store.accessTokens[access] = {userId, organizationId, call.backend().now() + accessTokenLifetime, sessionId};
    store.refreshTokens[refresh] = {userId, organizationId, call.backend().now() + refreshTokenLifetime, {}, {}, sessionId};
    return Json{{"accessToken", access}, {"refreshToken", refresh}};
}

Json signInResult(RouteCall &call, const DemoStore::User &user)
{
    // Signing in accepts the address's pending invitations: each becomes a membership.
    for (DemoStore::Membership &membership : call.store().memberships) {
        if (membership.userId == user.id && membership.status == "PENDING")
            membership.status = "ACTIVE";
    }
    // The random token here is the new session id, shared by every token later derived from this
    // sign-in. No store is chosen yet; selectOrganization does that.
    Json result = tokenPair(call, user.id, "", randomToken());
    result["user"] = userJson(user);
    return result;
}

// Only the loopback redirect of the desktop client is served, so the page is no open redirect.
bool isLoopbackRedirect(const std::string &uri)
{
    std::string_view rest(uri);
    for (const std::string_view origin : {"http://127.0.0.1:", "http://localhost:"}) {
        if (rest.substr(0, origin.size()) != origin)
            continue;
        rest.remove_prefix(origin.size());
        const std::size_t port = digitRun(rest);
        return port >= 1 && port <= 5 && (rest.size() == port || (rest.size() == port + 1 && rest[port] == '/'));
    }
    return false;
}

// Makes text fit for the quoted attribute values in providerPage. Each input character is looked
// at once, so the ampersands this adds are not escaped again.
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
    // The bytes must be unsigned: a negative char would index outside hex. A space, 32, gives 32
    // >> 4 = 2 and 32 & 15 = 0, so "%20"; a UTF-8 letter of two bytes becomes two such groups.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Answers 429 with the wait when the address may not try now; true then.
bool refuseLockedAddress(RouteCall &call, const std::string &email)
{
    const auto attempts = call.store().signInAttempts.find(email);
    const auto now = call.backend().now();
    // A lock whose time has come no longer counts, though its entry stays. Its wrong count was set
    // to 0 when the lock began, so the address then has its full number of tries again.
    if (attempts == call.store().signInAttempts.end() || attempts->second.lockedUntil <= now)
        return false;
    // Both roundings go up, so a client that waits as told is not too early: 61.2 seconds left
    // gives 62 seconds, and (62 + 59) / 60 gives 2 minutes.
    const auto wait = std::chrono::ceil<std::chrono::seconds>(attempts->second.lockedUntil - now).count();
    const auto minutes = (wait + 59) / 60;
    call.setReplyHeader("Retry-After", std::to_string(wait));
    call.refuse(429, "Too many wrong codes for this address. Try again in " + std::to_string(minutes)
                         + (minutes == 1 ? " minute." : " minutes."));
    return true;
}

// The address a sign-in body names, as the user is known by (see normalisedEmail); otherwise
// answers 400 or 422 and gives nothing. The route table refused any other text than an address.
std::optional<std::string> signInAddress(RouteCall &call, const Json &body)
{
    const auto given = call.textMember(body, "email");
    if (!given)
        return std::nullopt;
    std::string email = normalisedEmail(*given);
    if (email.empty()) {
        call.refuse(422, "Enter a valid e-mail address.");
        return std::nullopt;
    }
    return email;
}

void requestCode(RouteCall &call)
{
    const auto body = call.body();
    if (!body)
        return;
    const auto email = signInAddress(call, *body);
    if (!email)
        return;
    // Checked before a code is made, so a locked address cannot get a new one until the lock ends.
    if (refuseLockedAddress(call, *email))
        return;
    const std::string code = randomDigits(6);
    // Replaces any earlier code for the address, which stops working at once. The count in
    // signInAttempts is left alone, so asking again does not win back tries against the address
    // limit.
    call.store().oneTimeCodes[*email] = {code, call.backend().now() + codeLifetime};
    call.backend().notice("One-time code for " + *email + ": " + code);
    call.reply(200, Json{{"message", "Code sent"}});
}

void verifyCode(RouteCall &call)
{
    const auto body = call.body();
    if (!body)
        return;
    const auto email = signInAddress(call, *body);
    // The code is read only once the address is accepted, so a body wrong in both gets one answer.
    // The test below then covers either failure.
    const auto code = email ? call.textMember(*body, "code") : std::nullopt;
    if (!code)
        return;
    DemoStore &store = call.store();
    if (refuseLockedAddress(call, *email))
        return;
    const auto it = store.oneTimeCodes.find(*email);
    // Tested before the code is compared, so after five wrong answers even the right code is
    // refused. The entry stays until a new code replaces it, and calls refused here do not add to
    // the address's count. The wait is 0 because a new code may be requested at once.
    if (it != store.oneTimeCodes.end() && it->second.wrongAttempts >= wrongCodesPerCode) {
        call.setReplyHeader("Retry-After", "0");
        call.refuse(429, "Too many wrong codes. Request a new code.");
        return;
    }
    // A missing, a wrong and an expired code get the same answer and all count against the
    // address, even when no code was requested.
    if (it == store.oneTimeCodes.end() || it->second.code != *code || it->second.expiresAt < call.backend().now()) {
        if (it != store.oneTimeCodes.end())
            ++it->second.wrongAttempts;
        DemoStore::SignInAttempts &attempts = store.signInAttempts[*email];
        if (++attempts.wrong >= wrongCodesPerAddress) {
            // The count starts over with the lock, and the pending code goes too, so it cannot be
            // used afterwards. This call still answers 400; the next one gets 429 from
            // refuseLockedAddress.
            attempts = {0, call.backend().now() + addressLockout};
            store.oneTimeCodes.erase(*email);
        }
        call.refuse(400, "Invalid or expired code");
        return;
    }
    // The code is erased before the tokens are made, so it signs in once, and success clears the
    // address's wrong count.
    store.oneTimeCodes.erase(it);
    store.signInAttempts.erase(*email);
    call.reply(200, signInResult(call, store.userForEmail(*email)));
}

void signInWithProvider(RouteCall &call)
{
    const auto body = call.body();
    if (!body)
        return;
    const auto code = call.textMember(*body, "code");
    const auto redirectUri = code ? call.textMember(*body, "redirectUri") : std::nullopt;
    const auto verifier = redirectUri ? call.textMember(*body, "codeVerifier") : std::nullopt;
    if (!verifier)
        return;
    DemoStore &store = call.store();
    const auto it = store.providerCodes.find(*code);
    // The exchange must repeat the redirect address exactly as approved, and its verifier must
    // yield the challenge given to the sign-in page, which ties the code to the client that began
    // the sign-in. The lookup is tested first because the other conditions read the entry.
    if (it == store.providerCodes.end() || it->second.expiresAt < call.backend().now()
        || it->second.redirectUri != *redirectUri || it->second.codeChallenge != pkceChallenge(*verifier)) {
        call.refuse(401, "Google sign-in failed");
        return;
    }
    // Copied out because erasing the entry invalidates the iterator.
    const std::string email = it->second.email;
    store.providerCodes.erase(it);
    call.reply(200, signInResult(call, store.userForEmail(email)));
}

void refreshToken(RouteCall &call)
{
    const auto body = call.body();
    if (!body)
        return;
    const auto refresh = call.textMember(*body, "refreshToken");
    if (!refresh)
        return;
    DemoStore &store = call.store();
    const auto now = call.backend().now();
    const auto it = store.refreshTokens.find(*refresh);
    const bool used = it != store.refreshTokens.end() && !it->second.successor.empty();
    // A used token still works within the grace, so a client that lost the reply, or sent two
    // refreshes at once, gets the same successor: used at 12:00:00, it answers at 12:00:40 but not
    // at 12:01:01. It is also refused once its successor is gone, so it cannot outlive a sign-out.
    if (it == store.refreshTokens.end() || it->second.expiresAt < now
        || (used && (now - it->second.usedAt > rotationGrace || !store.refreshTokens.count(it->second.successor)))) {
        call.refuse(401, "Session expired. Please sign in again.");
        return;
    }
    // Each refresh token serves once: its successor goes back with the new access token.
    std::string next = it->second.successor;
    if (!used) {
        next = randomToken();
        // The successor gets a full lifetime from now, so a session refreshed at least once in 30
        // days goes on.
        store.refreshTokens[next] = {it->second.userId, it->second.organizationId, now + refreshTokenLifetime, {}, {},
                                     it->second.sessionId};
        // The used entry is kept, not erased, since the grace check needs its successor and time
        // of use.
        it->second.successor = next;
        it->second.usedAt = now;
    }
    const std::string access = randomToken();
    store.accessTokens[access] = {it->second.userId, it->second.organizationId, now + accessTokenLifetime,
                                  it->second.sessionId};
    call.reply(200, Json{{"accessToken", access}, {"refreshToken", next}});
}

void currentUser(RouteCall &call)
{
    call.reply(200, userJson(call.store().users.at(call.session().userId)));
}

void selectOrganization(RouteCall &call)
{
    const auto body = call.body();
    if (!body)
        return;
    const auto organizationId = call.textMember(*body, "organizationId");
    if (!organizationId)
        return;
    if (!call.store().membershipOf(call.session().userId, *organizationId)) {
        call.refuse(403, "You are not a member of this store");
        return;
    }
    // The store is fixed inside a token, so choosing one makes a new pair. The earlier pair is not
    // withdrawn, and the shared session id lets one sign-out end both.
    call.reply(200, tokenPair(call, call.session().userId, *organizationId, call.session().sessionId));
}

// Ends the sign-in the tokens come from: every access and refresh token made from it. A token made
// outside a sign-in ends alone. Unknown or expired tokens are no error: signing out twice is fine.
// Both by value: they may name entries this erases.
void endSessionOf(DemoStore &store, const std::string sessionId, const std::string token)
{
    // An empty id must not reach the filters below: it would match every token made without a
    // session. The token may be of either kind, so both tables are tried.
    if (sessionId.empty()) {
        store.accessTokens.erase(token);
        store.refreshTokens.erase(token);
        return;
    }
    std::erase_if(store.accessTokens, [&](const auto &entry) { return entry.second.sessionId == sessionId; });
    std::erase_if(store.refreshTokens, [&](const auto &entry) { return entry.second.sessionId == sessionId; });
}

void signOut(RouteCall &call)
{
    const auto body = call.body();
    if (!body)
        return;
    const auto refresh = call.textMember(*body, "refreshToken");
    if (!refresh)
        return;
    DemoStore &store = call.store();
    // Expiry is not looked at, so an expired refresh token that is still stored ends its session
    // too.
    if (const auto it = store.refreshTokens.find(*refresh); it != store.refreshTokens.end())
        endSessionOf(store, it->second.sessionId, *refresh);
    // The access token is optional. If it came from the same sign-in, the step above has already
    // erased it and nothing is left to do; if from another, that sign-in ends as well.
    const std::string access = call.bearerToken();
    if (const auto it = store.accessTokens.find(access); !access.empty() && it != store.accessTokens.end())
        endSessionOf(store, it->second.sessionId, access);
    call.replyEmpty(204);
}

void badAuthorisationRequest(RouteCall &call)
{
    call.replyContent(400, "Bad authorisation request", "text/plain; charset=utf-8");
}

// The stand-in identity provider: a page that asks which address to sign in with and sends the
// browser back to the desktop client's loopback address with a code.
void providerPage(RouteCall &call)
{
    const std::string redirectUri = call.param("redirect_uri").value_or("");
    const std::string challenge = call.param("code_challenge").value_or("");
    const std::string state = call.param("state").value_or("");
    // A missing response_type or code_challenge_method compares unequal to the text and is refused
    // like a wrong one. Only S256 is accepted because the exchange compares against pkceChallenge.
    if (!isLoopbackRedirect(redirectUri) || challenge.empty() || call.param("response_type") != "code"
        || call.param("code_challenge_method") != "S256") {
        badAuthorisationRequest(call);
        return;
    }
    // The request's values travel through the form as hidden fields, since nothing is stored until
    // the approval. They come from the query, so each is escaped before it goes into an attribute.
    const std::string page = "<!doctype html><html><head><meta charset=\"utf-8\"><title>Sign in</title></head>"
                             "<body style=\"font-family:sans-serif;max-width:360px;margin:80px auto\">"
                             "<h2>Development sign-in</h2>"
                             "<form method=\"get\" action=\"/o/oauth2/v2/auth/approve\">"
                             "<input type=\"hidden\" name=\"redirect_uri\" value=\"" + htmlEscape(redirectUri) + "\">"
                             "<input type=\"hidden\" name=\"code_challenge\" value=\"" + htmlEscape(challenge) + "\">"
                             "<input type=\"hidden\" name=\"state\" value=\"" + htmlEscape(state) + "\">"
                             "<p><label>Account <input name=\"email\" value=\"owner@demo.tessaly.in\"></label></p>"
                             "<p><button type=\"submit\">Continue</button></p></form></body></html>";
    call.replyContent(200, page, "text/html; charset=utf-8");
}

void approveProviderSignIn(RouteCall &call)
{
    const std::string redirectUri = call.param("redirect_uri").value_or("");
    const std::string challenge = call.param("code_challenge").value_or("");
    const std::string email = normalisedEmail(call.param("email").value_or(""));
    // The address and challenge are checked again because this route can be called without going
    // through the page.
    if (!isLoopbackRedirect(redirectUri) || challenge.empty() || !isEmailAddress(email)) {
        badAuthorisationRequest(call);
        return;
    }
    const std::string code = randomToken(16);
    // Keeps what signInWithProvider compares later, with the address the user chose.
    call.store().providerCodes[code] = {email, challenge, redirectUri, call.backend().now() + codeLifetime};
    // The state comes back as it was sent, so the client knows the redirect answers its own request.
    std::string location = redirectUri + "?code=" + queryEncode(code);
    if (const auto state = call.param("state"))
        location += "&state=" + queryEncode(*state);
    call.redirect(location);
}

} // namespace

void registerAuthRoutes(RouteTable &routes)
{
    // The route table checks this field before the handler runs, which signInAddress relies on.
    const TextFields address{{"email", TextKind::Email, "Email"}};
    routes.post("/auth/otp/request", RouteAccess::anyone(), address, requestCode);
    routes.post("/auth/otp/verify", RouteAccess::anyone(), address, verifyCode);
    routes.post("/auth/login-google", RouteAccess::anyone(), {}, signInWithProvider);
    routes.post("/auth/refresh", RouteAccess::anyone(), {}, refreshToken);
    // Open to anyone: an expired access token may still name the session to end.
    routes.post("/auth/logout", RouteAccess::anyone(), {}, signOut);
    // This route and the store selection read call.session(), so they need a signed-in caller.
    routes.get("/auth/me", RouteAccess::signedIn(), currentUser);
    routes.post("/auth/select-organization", RouteAccess::signedIn(), {}, selectOrganization);
    routes.get("/o/oauth2/v2/auth", RouteAccess::anyone(), providerPage);
    // The form in providerPage names this path, so the two must change together.
    routes.get("/o/oauth2/v2/auth/approve", RouteAccess::anyone(), approveProviderSignIn);
}

} // namespace devbackend
