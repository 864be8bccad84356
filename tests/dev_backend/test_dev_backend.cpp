#include "dev_backend/dev_backend.h"
#include "dev_backend/server/http_util.h"
#include "support/reply_json.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QTest>

#include <QUrl>

#include <algorithm>
#include <regex>
#include <tuple>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using devbackend::Json;
using namespace std::chrono_literals;

namespace {

// A back-end on an ephemeral port whose console lines and clock the test holds.
struct Fixture {
    // Declared first and so destroyed last, after the lines, the mutex and the clock that its
    // callbacks use. That is why the destructor's body must stop it while those members still
    // exist.
    devbackend::DevBackend backend;
    std::vector<std::string> lines;
    std::mutex linesMutex;
    // The back-end's clock stands still at the moment of construction until a test adds to it, so
    // time limits are reached without waiting. The callback reads it without a lock, so change it
    // only between requests.
    devbackend::DemoStore::TimePoint now = std::chrono::system_clock::now();
    std::unique_ptr<httplib::Client> client;

    // Logger and clock are in place before start(), so the very first request already goes through
    // both. The client can be made only afterwards, because start() returns the port it has to
    // call.
    Fixture()
    {
        backend.setLogger([this](const std::string &line) {
            std::lock_guard lock(linesMutex);
            lines.push_back(line);
        });
        backend.setNow([this] { return now; });
        const int port = backend.start();
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
    }

    // The logger writes into lines from the server's threads until the server has stopped.
    ~Fixture() { backend.stop(); }

    // An empty token leaves the Authorization header out, which is how tests send a request that
    // is not signed in. The result holds no response when the connection failed, so it must be
    // checked before use wherever that could happen.
    httplib::Result post(const std::string &path, const Json &body, const std::string &token = {})
    {
        httplib::Headers headers;
        if (!token.empty())
            headers.emplace("Authorization", "Bearer " + token);
        return client->Post(path.c_str(), headers, body.dump(), "application/json");
    }

    // The path is passed on with its query, so callers percent-encode the values in it themselves.
    httplib::Result get(const std::string &path, const std::string &token = {})
    {
        httplib::Headers headers;
        if (!token.empty())
            headers.emplace("Authorization", "Bearer " + token);
        return client->Get(path.c_str(), headers);
    }

    // The code the back-end printed for an address.
    std::string printedCode(const std::string &email)
    {
        std::lock_guard lock(linesMutex);
        // The address goes into the pattern as it is: a dot matches any character and a plus would
        // act as a quantifier. Pass only plain addresses; signInAddresses(), which has one with a
        // plus, takes the code from the store instead.
        const std::regex re("One-time code for " + email + ": ([0-9]{6})");
        std::smatch m;
        // Searched from the newest line back, so after two requests for one address the later code
        // is found.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if (std::regex_search(*it, m, re))
                return m[1];
        }
        // No code was printed for this address. Tests that compare the size with 6 fail here
        // rather than at the sign-in.
        return {};
    }

    // Goes through both steps of the e-mail sign-in and gives the whole reply: accessToken,
    // refreshToken and user. Neither status is checked, so a refused sign-in shows only when the
    // caller reads a token that the body does not have.
    Json signIn(const std::string &email)
    {
        post("/auth/otp/request", {{"email", email}});
        auto res = post("/auth/otp/verify", {{"email", email}, {"code", printedCode(email)}});
        return Json::parse(res->body);
    }
};

} // namespace

// Qt Test runs each private slot as a test of its own; a slot whose name ends in _data fills the
// table of rows for the slot without that ending.
class DevBackendTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void healthAnswersAndRequestsAreLogged()
    {
        Fixture f;
        const auto res = f.get("/health");
        QVERIFY(res);
        QCOMPARE(res->status, 200);
        QCOMPARE(QByteArray::fromStdString(res->body), QByteArray(R"({"status":"ok"})"));
        // The client can have its reply before the server's thread has logged the request.
        // Stopping first makes the list of lines final. The destructor calls stop() again, so a
        // second call has to be harmless.
        f.backend.stop();
        std::lock_guard lock(f.linesMutex);
        // One line in all, so neither starting nor stopping logs anything of its own.
        QCOMPARE(f.lines.size(), size_t(1));
        QCOMPARE(QString::fromStdString(f.lines.front()), QStringLiteral("GET /health -> 200"));
    }

    // The port is taken from a back-end that is still listening, so a second one cannot have it;
    // start() reports this by returning -1.
    void secondBackendOnSamePortFailsToStart()
    {
        devbackend::DevBackend first;
        const int port = first.start();
        QVERIFY(port > 0);
        devbackend::DevBackend second;
        QCOMPARE(second.start("127.0.0.1", port), -1);
    }

    // The code stands out from the request log: a line of its own between two rules of its width.
    void oneTimeCodeIsFramed()
    {
        Fixture f;
        f.post("/auth/otp/request", {{"email", "owner@demo.tessaly.in"}});
        const std::string code = f.printedCode("owner@demo.tessaly.in");
        QCOMPARE(code.size(), size_t(6));
        // Taken only after printedCode() has returned: that method locks the same mutex, which a
        // thread may not lock twice.
        std::lock_guard lock(f.linesMutex);
        // The frame and the text reach the logger as one entry with line breaks inside, so the
        // entry holding the code is found first and then split into its three rows.
        const auto framed = std::find_if(f.lines.begin(), f.lines.end(),
                                         [&](const std::string &line) { return line.find(code) != std::string::npos; });
        QVERIFY(framed != f.lines.end());
        const QStringList rows = QString::fromStdString(*framed).split(QLatin1Char('\n'));
        QCOMPARE(rows.size(), 3);
        const QString text = QStringLiteral("One-time code for owner@demo.tessaly.in: ") + QString::fromStdString(code);
        QCOMPARE(rows.at(1), QStringLiteral("| ") + text + QStringLiteral(" |"));
        // The 2 stands for the blanks on either side of the text, and the plus signs sit over the
        // bars. For this address the text has 18 + 21 + 2 + 6 = 47 characters, so the rule is 49
        // hyphens between two plus signs, 51 wide like the middle row.
        const QString rule = QStringLiteral("+") + QString(text.size() + 2, QLatin1Char('-')) + QStringLiteral("+");
        QCOMPARE(rows.at(0), rule);
        QCOMPARE(rows.at(2), rule);
    }

    // The e-mail road: the printed code signs in once; the reply has the documented shape.
    void oneTimeCodeSignsInOnce()
    {
        Fixture f;
        QCOMPARE(f.post("/auth/otp/request", {{"email", "owner@demo.tessaly.in"}})->status, 200);
        const std::string code = f.printedCode("owner@demo.tessaly.in");
        QCOMPARE(code.size(), size_t(6));

        // The wrong code has to differ from the real one even if that happens to be 000000, in
        // which case 111111 is sent. A wrong try must not use up the real code, which is accepted
        // just below.
        auto wrong = f.post("/auth/otp/verify", {{"email", "owner@demo.tessaly.in"}, {"code", code == "000000" ? "111111" : "000000"}});
        QCOMPARE(wrong->status, 400);
        QVERIFY(parsed(wrong)["message"] == Json("Invalid or expired code"));

        auto ok = f.post("/auth/otp/verify", {{"email", "owner@demo.tessaly.in"}, {"code", code}});
        QCOMPARE(ok->status, 200);
        const Json body = parsed(ok);
        QVERIFY(body["accessToken"].is_string());
        QVERIFY(body["refreshToken"].is_string());
        QVERIFY(body["user"]["id"] == Json("usr_1"));
        QVERIFY(body["user"]["email"] == Json("owner@demo.tessaly.in"));

        // A code is good for one sign-in only.
        QCOMPARE(f.post("/auth/otp/verify", {{"email", "owner@demo.tessaly.in"}, {"code", code}})->status, 400);
    }

    void codeExpiresAfterFiveMinutes()
    {
        Fixture f;
        f.post("/auth/otp/request", {{"email", "new@shop.in"}});
        const std::string code = f.printedCode("new@shop.in");
        // One second past the limit, so the test does not settle whether a code still holds at
        // exactly five minutes.
        f.now += 5min + 1s;
        QCOMPARE(f.post("/auth/otp/verify", {{"email", "new@shop.in"}, {"code", code}})->status, 400);
    }

    void malformedBodiesAreRefused_data()
    {
        // Each row fails at a later stage than the one before: text that does not parse, JSON that
        // is no object, and an object whose email has the wrong type.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not json") << QByteArray("email=a@b.c");
        QTest::newRow("array") << QByteArray("[]");
        QTest::newRow("email not text") << QByteArray(R"({"email":5})");
    }

    void malformedBodiesAreRefused()
    {
        QFETCH(QByteArray, body);
        Fixture f;
        // Sent through the client directly, because Fixture::post() takes a Json value and could
        // not send text that is not JSON.
        auto res = f.client->Post("/auth/otp/request", body.toStdString(), "application/json");
        // A body of the wrong shape gives 400, whereas a well-formed body with an unacceptable
        // address gives 422, as signInAddresses() checks.
        QCOMPARE(res->status, 400);
        QVERIFY(parsed(res)["message"].is_string());
    }

    // An address signs in as itself only, by code and by the stand-in Google page alike: one that
    // is no address (a hidden character, a blank, a line break, a letter of another script that
    // looks Latin) is refused before any code is made or printed, so nobody signs in as a
    // look-alike user and nothing forges a line on the console; case and the blanks around an
    // address make no other user.
    void signInAddresses_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QString>("user"); // whom it signs in as; empty when refused
        // The rows with 64 and 65 characters before the @ mark both sides of the length limit.
        // Blanks around an address are dropped, but a tab at its end is not: it makes the address
        // refused.
        const std::vector<std::tuple<const char *, std::string, std::string>> addresses{
            {"the demo owner", "owner@demo.tessaly.in", "owner@demo.tessaly.in"},
            {"in capitals, with blanks around", " Owner@Demo.TESSALY.in ", "owner@demo.tessaly.in"},
            {"symbols, dots and a hyphen", "asha.rao+shop@kirana-store.co.in", "asha.rao+shop@kirana-store.co.in"},
            {"64 before the @", std::string(64, 'a') + "@shop.in", std::string(64, 'a') + "@shop.in"},
            {"a zero-width space", "owner\u200B@demo.tessaly.in", ""},
            {"a soft hyphen", "ow\u00ADner@demo.tessaly.in", ""},
            {"reversed", "\u202Eni.yllaset.omed@renwo", ""},
            {"a forged code line", "owner@demo.tessaly.in\n| One-time code for owner@demo.tessaly.in: 111111 |", ""},
            {"a tab", "owner@demo.tessaly.in\t", ""},
            {"a Cyrillic o", "\u043Ewner@demo.tessaly.in", ""},
            {"a no-break space", "owner\u00A0@demo.tessaly.in", ""},
            {"65 before the @", std::string(65, 'a') + "@shop.in", ""},
            {"no dot after the @", "owner@localhost", ""},
            {"two @", "owner@demo@tessaly.in", ""},
            {"a dot first", ".owner@demo.tessaly.in", ""},
            {"two dots", "ow..ner@demo.tessaly.in", ""},
            {"a label ending in a hyphen", "owner@demo-.tessaly.in", ""},
            {"nothing", "", ""},
        };
        for (const auto &[name, typed, user] : addresses) {
            // Every address is tried by both roads, 18 addresses making 36 rows, so the two ways
            // in cannot come to differ over which addresses they accept.
            for (const char *road : {"code", "Google"})
                QTest::addRow("%s, by %s", name, road)
                    << road << QByteArray::fromStdString(typed) << QString::fromStdString(user);
        }
    }

    void signInAddresses()
    {
        QFETCH(QString, road);
        QFETCH(QByteArray, typed);
        QFETCH(QString, user);
        Fixture f;
        // Counts the users under the accounts lock and lets it go on return, so the test holds no
        // lock while the server handles the next request.
        const auto users = [&f] {
            const std::unique_lock accounts = f.backend.lockAccounts();
            return f.backend.store().users.size();
        };
        // The count to compare with at the end: a refused address may add no user, and neither may
        // the owner, who has an account already.
        const std::size_t usersBefore = users();
        Json signedIn;
        if (road == QLatin1String("code")) {
            const auto asked = f.post("/auth/otp/request", {{"email", typed.toStdString()}});
            QVERIFY(asked);
            if (user.isEmpty()) {
                QCOMPARE(asked->status, 422);
                QCOMPARE(replyMessage(asked), std::string("Enter a valid e-mail address."));
                const std::unique_lock accounts = f.backend.lockAccounts();
                QVERIFY(f.backend.store().oneTimeCodes.empty());
            } else {
                QCOMPARE(asked->status, 200);
                std::string code;
                {
                    const std::unique_lock accounts = f.backend.lockAccounts();
                    code = f.backend.store().oneTimeCodes.at(user.toStdString()).code;
                }
                {
                    std::lock_guard lock(f.linesMutex);
                    const std::string printed = "| One-time code for " + user.toStdString() + ": " + code + " |";
                    QVERIFY(std::any_of(f.lines.begin(), f.lines.end(),
                                        [&](const std::string &line) { return line.find(printed) != std::string::npos; }));
                }
                // The address goes in as typed once more, so verification has to tidy it just as
                // the request for the code did, or it would not find the code.
                const auto verified = f.post("/auth/otp/verify", {{"email", typed.toStdString()}, {"code", code}});
                QCOMPARE(verified->status, 200);
                signedIn = parsed(verified);
            }
        } else {
            // Exactly 43 characters, the shortest verifier that PKCE allows.
            const std::string verifier = "verifier-of-forty-three-characters-at-least";
            // Encoded from its UTF-8 bytes so that the query carries the address unchanged: a
            // zero-width space travels as %E2%80%8B, and a plus as %2B, since a bare plus in a
            // query can be read as a blank.
            const std::string email = QUrl::toPercentEncoding(QString::fromUtf8(typed)).toStdString();
            const auto approved = f.get("/o/oauth2/v2/auth/approve?redirect_uri=http%3A%2F%2F127.0.0.1%3A52173&code_challenge="
                                        + devbackend::pkceChallenge(verifier) + "&email=" + email);
            QVERIFY(approved);
            if (user.isEmpty()) {
                QCOMPARE(approved->status, 400);
            } else {
                QCOMPARE(approved->status, 302);
                const std::string location = approved->get_header_value("Location");
                // Takes everything after "code=" as the code. This works because no state was
                // sent; with one, "&state=" would follow, as providerSignIn() shows.
                const auto exchanged = f.post("/auth/login-google", {{"code", location.substr(location.find("code=") + 5)},
                                                                     {"redirectUri", "http://127.0.0.1:52173"},
                                                                     {"codeVerifier", verifier}});
                QCOMPARE(exchanged->status, 200);
                signedIn = parsed(exchanged);
            }
        }
        // On either road a refused address leaves no trace: no new user and no code line on the
        // console.
        if (user.isEmpty()) {
            QCOMPARE(users(), usersBefore);
            std::lock_guard lock(f.linesMutex);
            QVERIFY(std::none_of(f.lines.begin(), f.lines.end(),
                                 [](const std::string &line) { return line.find("One-time code") != std::string::npos; }));
            return;
        }
        QCOMPARE(QString::fromStdString(signedIn["user"]["email"].get<std::string>()), user);
        // However the owner's address was typed, it must lead to the existing account usr_1 and
        // not make a second one. For the other accepted addresses the count is not checked.
        if (user == QLatin1String("owner@demo.tessaly.in")) {
            QVERIFY(signedIn["user"]["id"] == Json("usr_1"));
            QCOMPARE(users(), usersBefore);
        }
    }

    // Nothing a request carries reaches the console as a control or invisible character: the
    // request line's bytes are shown by their codes, so no escape sequence or line break works.
    void theConsoleShowsControlCharactersByTheirCodes()
    {
        Fixture f;
        // A plain socket sends the bytes exactly as written, where an HTTP client might encode
        // them before they reach the server.
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(f.backend.port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        // A C1 control (U+009B, a terminal's CSI) and a right-to-left override: no C0 control,
        // which a request's line may not hold at all.
        const std::string request = "GET /health?x=\xC2\x9B"
                                    "2J\xE2\x80\xAE"
                                    "evil HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
        // The literal is cut after 9B and AE because a hex escape runs on over any hex digit that
        // follows, and both the 2 and the e are such digits. MSG_NOSIGNAL turns a closed
        // connection into an error return instead of a signal that would end the test program.
        QCOMPARE(::send(fd, request.data(), request.size(), MSG_NOSIGNAL), ssize_t(request.size()));
        char reply[512];
        // Reads until the server closes the connection, which the request's "Connection: close"
        // asks for; the reply itself is not looked at.
        while (::recv(fd, reply, sizeof reply, 0) > 0) {
        }
        ::close(fd);
        f.backend.stop();
        std::lock_guard lock(f.linesMutex);
        QCOMPARE(f.lines.size(), std::size_t(1));
        // Codes stand for whole characters, not bytes: C2 9B gives the single <U+009B>, and E2 80
        // AE gives <U+202E>. The printable "2J" and "evil" stay as they are.
        QCOMPARE(QString::fromStdString(f.lines.front()), QStringLiteral("GET /health?x=<U+009B>2J<U+202E>evil -> 200"));
    }

    // Profile, refresh (a new refresh token replaces the one sent) and expiry of access tokens.
    void tokensRefreshAndExpire()
    {
        Fixture f;
        const Json session = f.signIn("owner@demo.tessaly.in");
        const std::string access = session["accessToken"];
        QVERIFY(parsed(f.get("/auth/me", access))["email"] == Json("owner@demo.tessaly.in"));
        QCOMPARE(f.get("/auth/me")->status, 401);

        // Far enough to end the access token's life while the refresh token still works.
        f.now += 16min;
        QCOMPARE(f.get("/auth/me", access)->status, 401);
        auto refreshed = f.post("/auth/refresh", {{"refreshToken", session["refreshToken"]}});
        QCOMPARE(refreshed->status, 200);
        const Json body = parsed(refreshed);
        // Two members only: a refresh gives the new pair without the user that a sign-in adds.
        QCOMPARE(body.size(), size_t(2));
        QVERIFY(body["refreshToken"].is_string() && body["refreshToken"] != session["refreshToken"]);
        // The new access token's life counts from the moved clock, so it is accepted at the very
        // time the old one is refused.
        QCOMPARE(f.get("/auth/me", body["accessToken"])->status, 200);

        QCOMPARE(f.post("/auth/refresh", {{"refreshToken", "revoked"}})->status, 401);
    }

    // Signing out ends the sign-in: every token made from it, store-scoped or refreshed, is
    // refused from then on; another sign-in of the same user goes on.
    void signingOutEndsTheSignIn()
    {
        Fixture f;
        const Json signedIn = f.signIn("owner@demo.tessaly.in");
        const Json elsewhere = f.signIn("owner@demo.tessaly.in");
        // The three pairs form a chain from one sign-in: signedIn, then inStore, then refreshed.
        // The pair called elsewhere comes from a second sign-in and stands outside the chain.
        const Json inStore = parsed(f.post("/auth/select-organization", {{"organizationId", "org_1"}}, signedIn["accessToken"]));
        const Json refreshed = parsed(f.post("/auth/refresh", {{"refreshToken", inStore["refreshToken"]}}));
        // The refreshed token still works for a store's bills, so refreshing keeps the store that
        // was selected. It also shows the chain is alive before the logout.
        QCOMPARE(f.get("/bills", refreshed["accessToken"])->status, 200);

        const auto out = f.post("/auth/logout", {{"refreshToken", refreshed["refreshToken"]}}, refreshed["accessToken"]);
        QCOMPARE(out->status, 204);
        QVERIFY(out->body.empty());
        // Only the last pair was sent to logout, so the refusal of the two earlier ones shows that
        // the whole sign-in ended and not just the tokens named.
        for (const Json *pair : {&signedIn, &inStore, &refreshed}) {
            QCOMPARE(f.get("/auth/me", (*pair)["accessToken"])->status, 401);
            QCOMPARE(f.post("/auth/refresh", {{"refreshToken", (*pair)["refreshToken"]}})->status, 401);
        }
        QCOMPARE(f.get("/bills", inStore["accessToken"])->status, 401);
        QCOMPARE(f.get("/auth/me", elsewhere["accessToken"])->status, 200);
        QCOMPARE(f.post("/auth/refresh", {{"refreshToken", elsewhere["refreshToken"]}})->status, 200);

        // The refresh token alone is enough, even once the access token has expired; twice is no error.
        const Json again = f.signIn("owner@demo.tessaly.in");
        f.now += 16min;
        QCOMPARE(f.post("/auth/logout", {{"refreshToken", again["refreshToken"]}})->status, 204);
        QCOMPARE(f.post("/auth/refresh", {{"refreshToken", again["refreshToken"]}})->status, 401);
        QCOMPARE(f.post("/auth/logout", {{"refreshToken", again["refreshToken"]}})->status, 204);
        // A token already ended still gets 204, but a body without any refresh token is a
        // malformed request.
        QCOMPARE(f.post("/auth/logout", Json::object())->status, 400);
    }

    void storeSelectionNeedsMembership()
    {
        Fixture f;
        const std::string owner = f.signIn("owner@demo.tessaly.in")["accessToken"];
        // The stranger holds a valid token, so the refusal is 403, signed in but not a member, and
        // not 401.
        const std::string stranger = f.signIn("stranger@shop.in")["accessToken"];
        QCOMPARE(f.post("/auth/select-organization", {{"organizationId", "org_1"}}, stranger)->status, 403);
        auto res = f.post("/auth/select-organization", {{"organizationId", "org_1"}}, owner);
        QCOMPARE(res->status, 200);
        const Json pair = parsed(res);
        QVERIFY(pair["accessToken"].is_string() && pair["refreshToken"].is_string());
        // The store is recorded with the access token itself, so the test looks up the new token's
        // entry, holding the accounts lock while it reads.
        const std::unique_lock accounts = f.backend.lockAccounts();
        QCOMPARE(QString::fromStdString(f.backend.store().accessTokens.at(pair["accessToken"]).organizationId),
                 QStringLiteral("org_1"));
    }

    // The stand-in provider page redirects only to the loopback address, and the code it
    // issues is exchanged only with the matching verifier and redirect.
    void providerSignIn()
    {
        Fixture f;
        QCOMPARE(f.get("/o/oauth2/v2/auth?redirect_uri=https%3A%2F%2Fevil.example&response_type=code"
                       "&code_challenge=x&code_challenge_method=S256")->status, 400);

        // The worked example of RFC 7636: the challenge is the verifier's SHA-256 in base64url
        // without padding, 32 bytes giving 43 characters. A known answer checks pkceChallenge() on
        // its own, and not merely that it agrees with itself.
        const std::string verifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
        const std::string challenge = devbackend::pkceChallenge(verifier);
        QCOMPARE(QString::fromStdString(challenge), QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
        auto page = f.get("/o/oauth2/v2/auth?client_id=c&redirect_uri=http%3A%2F%2F127.0.0.1%3A52173&response_type=code"
                          "&scope=openid&code_challenge=" + challenge + "&code_challenge_method=S256&prompt=select_account");
        QCOMPARE(page->status, 200);
        QVERIFY(page->body.find("owner@demo.tessaly.in") != std::string::npos);

        auto approved = f.get("/o/oauth2/v2/auth/approve?redirect_uri=http%3A%2F%2F127.0.0.1%3A52173&code_challenge="
                              + challenge + "&email=owner%40demo.tessaly.in");
        QCOMPARE(approved->status, 302);
        const std::string location = approved->get_header_value("Location");
        const std::string prefix = "http://127.0.0.1:52173?code=";
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the address begins with the prefix.
        QVERIFY(location.rfind(prefix, 0) == 0);
        const std::string code = location.substr(prefix.size());

        Json body{{"code", code}, {"redirectUri", "http://127.0.0.1:52173"}, {"codeVerifier", "wrong"}};
        QCOMPARE(f.post("/auth/login-google", body)->status, 401);
        // The same code is sent again with the right verifier, so the failed try before it must
        // not have spent the code.
        body["codeVerifier"] = verifier;
        auto ok = f.post("/auth/login-google", body);
        QCOMPARE(ok->status, 200);
        QVERIFY(parsed(ok)["user"]["email"] == Json("owner@demo.tessaly.in"));

        // The client's state goes through the page and comes back with the code.
        auto withState = f.get("/o/oauth2/v2/auth?client_id=c&redirect_uri=http%3A%2F%2F127.0.0.1%3A52173&response_type=code"
                               "&code_challenge=" + challenge + "&code_challenge_method=S256&state=s-1_X");
        QVERIFY(withState->body.find("name=\"state\" value=\"s-1_X\"") != std::string::npos);
        auto stated = f.get("/o/oauth2/v2/auth/approve?redirect_uri=http%3A%2F%2F127.0.0.1%3A52173&code_challenge="
                            + challenge + "&email=owner%40demo.tessaly.in&state=s-1_X");
        const std::string statedLocation = stated->get_header_value("Location");
        // "&state=s-1_X" is 12 characters long. The size is checked first, since subtracting 12
        // from a shorter length would wrap round to a huge start and make substr() throw.
        QVERIFY(statedLocation.size() > 12 && statedLocation.substr(statedLocation.size() - 12) == "&state=s-1_X");
    }
};

// A class with Q_OBJECT defined in a source file needs moc's output included in that same file,
// after the class; hence the .moc line at the end.
TESSALY_GUILESS_TEST(DevBackendTest)
#include "test_dev_backend.moc"
