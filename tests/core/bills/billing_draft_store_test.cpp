/*
 * Checks how bill drafts and the index of open tabs are kept in preferences, under keys made of a
 * prefix, a scope and, for drafts, a tab id. Tests write through the store and then look at the
 * raw preference values, or plant raw text and read it back through the store. Each test builds
 * its own in-memory stores, so none depends on another having run. Where a signed-in or ending
 * session matters, a real AuthController is driven against a local test server, and its state
 * decides the scope.
 */
#include "billing_draft_store_test.h"

#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/auth/auth_controller.h"
#include "core/billing/billing_draft_store.h"
#include "support/in_memory_preferences_store.h"
#include "support/in_memory_secure_store.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <QTest>

namespace {

// A signed-out AuthController: the scope falls back to the pending e-mail, then "unknown".
struct SignedOut {
    // Must stay above auth: members are built in declaration order and destroyed in reverse, so
    // the secrets exist before the controller is given them and outlive it.
    InMemorySecureStore secrets;
    AuthController auth{AuthRepository(ApiClient(createResilientClient(), QStringLiteral("http://127.0.0.1:9"))),
                        secrets};
};

// Key suffix for a signed-out session: scope "unknown.org_1", a dot, then the tab. It only matches
// when a test builds its store with org_1 and uses tab_1.
const QString unknownTab = QStringLiteral("unknown.org_1.tab_1");

} // namespace

void BillingDraftStoreTest::savedAtGoesWithTheDraft()
{
    SignedOut session;
    InMemoryPreferencesStore prefs;
    BillingDraftStore store(prefs, QStringLiteral("org_1"));

    store.save(session.auth, QStringLiteral("tab_1"), Json{{"lines", Json::array()}, {"notes", "x"}});
    // Compared as text, so the compact form and the order of the keys count, not just the parsed
    // content.
    QCOMPARE(prefs.values.value(BillingDraftStore::draftPrefix + unknownTab), QStringLiteral(R"({"lines":[],"notes":"x"})"));
    const QString savedAt = prefs.values.value(BillingDraftStore::savedAtPrefix + unknownTab);
    // Local wall-clock time, no zone designator.
    QVERIFY2(QDateTime::fromString(savedAt, Qt::ISODateWithMs).isValid(), qPrintable(savedAt));
    QVERIFY(!savedAt.endsWith(QLatin1Char('Z')) && !savedAt.contains(QLatin1Char('+')));
    QVERIFY(store.load(session.auth, QStringLiteral("tab_1"))->at("notes") == "x");

    store.clear(session.auth, QStringLiteral("tab_1"));
    // An empty map shows that clear removes the timestamp along with the draft; a leftover of
    // either would fail here.
    QVERIFY(prefs.values.isEmpty());
    QVERIFY(!store.load(session.auth, QStringLiteral("tab_1")));
}

void BillingDraftStoreTest::keysAreScopedToUserThenPendingEmailThenUnknown()
{
    InMemoryPreferencesStore prefs;
    BillingDraftStore store(prefs, QStringLiteral("org_9"));

    SignedOut nobody;
    QCOMPARE(store.scope(nobody.auth), QStringLiteral("unknown.org_9"));

    TestServer server;
    server.onJson("POST", "/auth/otp/request", 200, "{}");
    InMemorySecureStore noTokens;
    AuthController withEmail(AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), noTokens);
    // The request has to finish before the scope is read, since the pending e-mail checked below
    // comes from it.
    runTask(withEmail.requestOtp(QStringLiteral("asha@shop.in")));
    QCOMPARE(withEmail.pendingEmail(), QStringLiteral("asha@shop.in"));
    QCOMPARE(store.scope(withEmail), QStringLiteral("asha@shop.in.org_9"));

    server.onJson("GET", "/auth/me", 200, R"({"id":"usr_7","email":"asha@shop.in"})");
    InMemorySecureStore secrets;
    // Both tokens are in place before the controller is built, so bootstrap finds a session to
    // restore and asks for the profile.
    secrets.values[AuthController::accessTokenKey] = QStringLiteral("tok");
    secrets.values[AuthController::refreshTokenKey] = QStringLiteral("refresh");
    AuthController signedIn(AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), secrets);
    runTask(signedIn.bootstrap());
    QCOMPARE(store.scope(signedIn), QStringLiteral("usr_7.org_9"));

    // Another store of the same user keeps its own index.
    store.saveIndex(signedIn, DraftTabIndex{{QStringLiteral("a")}, QStringLiteral("a")});
    // Both stores share the same preferences, so only the scope separates them: this one reads
    // under usr_7.org_2, finds nothing and returns a default index.
    BillingDraftStore otherStore(prefs, QStringLiteral("org_2"));
    QCOMPARE(otherStore.loadIndex(signedIn), DraftTabIndex{});
    QCOMPARE(store.loadIndex(signedIn).tabIds, QStringList{QStringLiteral("a")});
}

// A restored sign-in keeps its drafts under its user before the profile has loaded, and a draft
// written as the session ends (the tab closing once the back-end refused the session) stays
// with its user too: nothing goes under "unknown", where no one would find it again.
void BillingDraftStoreTest::draftsStayWithTheirUserAsTheSessionEnds()
{
    TestServer server;
    // The access token and the refresh are both refused, so bootstrap can't recover and the
    // session ends.
    server.onJson("GET", "/auth/me", 401, R"({"message":"expired"})");
    server.onJson("POST", "/auth/refresh", 401, R"({"message":"revoked"})");
    InMemorySecureStore secrets;
    secrets.values[AuthController::accessTokenKey] = QStringLiteral("tok");
    secrets.values[AuthController::refreshTokenKey] = QStringLiteral("refresh");
    // The profile never arrives in this test, so this stored account id is the only source of
    // usr_7 in the keys expected below.
    secrets.values[AuthController::accountIdKey] = QStringLiteral("usr_7");
    AuthController auth(AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), secrets);
    InMemoryPreferencesStore prefs;
    BillingDraftStore store(prefs, QStringLiteral("org_9"));
    const Json draft{{"notes", "x"}};
    // A bill typed while the profile is on its way; another written as its tab closes.
    connect(&auth, &AuthController::changed, &auth, [&] {
        // The status at the moment of the signal picks the tab. Finding both tabs at the end
        // therefore proves that a draft was saved while authenticated and another after that state
        // was left.
        const QString tab = auth.status() == AuthStatus::Authenticated ? QStringLiteral("tab_1") : QStringLiteral("tab_2");
        store.save(auth, tab, draft);
    });
    // Set before bootstrap, because the session ends during that call. The check looks up tab_1
    // with the ending controller, so it finds the draft only if the scope still names the user;
    // the kept-draft message below depends on that.
    auth.setKeptDraftCheck(
        [&store](const AuthController &ending) { return store.load(ending, QStringLiteral("tab_1")).has_value(); });

    runTask(auth.bootstrap());
    QCOMPARE(auth.status(), AuthStatus::Unauthenticated);
    QCOMPARE(auth.errorMessage(), AuthController::sessionEndedDraftKeptText);
    QStringList keys = prefs.values.keys();
    // Sorted so the comparison doesn't rest on the order in which the container hands out its
    // keys; the expected list is written in sorted order too.
    keys.sort();
    QCOMPARE(keys, (QStringList{BillingDraftStore::draftPrefix + QStringLiteral("usr_7.org_9.tab_1"),
                                BillingDraftStore::draftPrefix + QStringLiteral("usr_7.org_9.tab_2"),
                                BillingDraftStore::savedAtPrefix + QStringLiteral("usr_7.org_9.tab_1"),
                                BillingDraftStore::savedAtPrefix + QStringLiteral("usr_7.org_9.tab_2")}));
}

// The first row fails to parse, while the other two are valid JSON of the wrong kind: a draft has
// to be an object.
void BillingDraftStoreTest::loadLeavesAnUnreadableDraftInPlace_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("not JSON") << QStringLiteral("{lines:");
    QTest::newRow("an array") << QStringLiteral("[1,2]");
    QTest::newRow("a string") << QStringLiteral("\"draft\"");
}

void BillingDraftStoreTest::loadLeavesAnUnreadableDraftInPlace()
{
    QFETCH(QString, text);
    SignedOut session;
    InMemoryPreferencesStore prefs;
    prefs.values[BillingDraftStore::draftPrefix + unknownTab] = text;
    BillingDraftStore store(prefs, QStringLiteral("org_1"));

    QVERIFY(!store.load(session.auth, QStringLiteral("tab_1")));
    // Loading only reads. The text must survive unchanged, or a failed load would destroy the sole
    // copy of the user's bill.
    QCOMPARE(prefs.values.value(BillingDraftStore::draftPrefix + unknownTab), text);
}

void BillingDraftStoreTest::indexReadsLeniently_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("active"); // empty: none

    const QStringList ab{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("both") << R"({"tabIds":["a","b"],"activeTabId":"b"})" << ab << "b";
    QTest::newRow("no activeTabId") << R"({"tabIds":["a","b"]})" << ab << "";
    QTest::newRow("null activeTabId") << R"({"tabIds":["a","b"],"activeTabId":null})" << ab << "";
    // A missing or null field falls back on its own and leaves the other intact. The active id "a"
    // is kept here even though the list of ids is empty.
    QTest::newRow("no tabIds") << R"({"activeTabId":"a"})" << QStringList() << "a";
    QTest::newRow("null tabIds") << R"({"tabIds":null})" << QStringList() << "";
    // A field of the wrong type discards the whole index, not just the bad part: with ["a",2]
    // neither the good id "a" nor the valid activeTabId comes through.
    QTest::newRow("a number among the ids") << R"({"tabIds":["a",2],"activeTabId":"a"})" << QStringList() << "";
    QTest::newRow("tabIds not a list") << R"({"tabIds":"a","activeTabId":"a"})" << QStringList() << "";
    QTest::newRow("activeTabId a number") << R"({"tabIds":["a"],"activeTabId":1})" << QStringList() << "";
    QTest::newRow("not an object") << R"(["a"])" << QStringList() << "";
    QTest::newRow("not JSON") << "tabIds" << QStringList() << "";
}

void BillingDraftStoreTest::indexReadsLeniently()
{
    QFETCH(QString, text);
    QFETCH(QStringList, ids);
    QFETCH(QString, active);
    SignedOut session;
    InMemoryPreferencesStore prefs;
    prefs.values[BillingDraftStore::indexPrefix + QStringLiteral("unknown.org_1")] = text;
    const DraftTabIndex index = BillingDraftStore(prefs, QStringLiteral("org_1")).loadIndex(session.auth);
    QCOMPARE(index.tabIds, ids);
    // An absent active tab is turned into an empty string to match the table, where empty stands
    // for none.
    QCOMPARE(index.activeTabId.value_or(QString()), active);
}

void BillingDraftStoreTest::indexRoundTrips()
{
    SignedOut session;
    InMemoryPreferencesStore prefs;
    BillingDraftStore store(prefs, QStringLiteral("org_1"));
    // With no active tab the key is still written, as an explicit null, which the reader accepts
    // just like a missing key.
    store.saveIndex(session.auth, DraftTabIndex{{QStringLiteral("t1"), QStringLiteral("t2")}, std::nullopt});
    QCOMPARE(prefs.values.value(BillingDraftStore::indexPrefix + QStringLiteral("unknown.org_1")),
             QStringLiteral(R"({"tabIds":["t1","t2"],"activeTabId":null})"));
    QCOMPARE(store.loadIndex(session.auth).tabIds.size(), 2);
}

void BillingDraftStoreTest::brokenDraftIsSetAsideOnce()
{
    SignedOut session;
    InMemoryPreferencesStore prefs;
    BillingDraftStore store(prefs, QStringLiteral("org_1"));
    // Unlike the unreadable rows above, this parses as a JSON object, so being set aside isn't
    // reserved for text that fails to parse.
    const QString broken = QStringLiteral(R"({"lines":[{"productId":7}],"customer":"c1"})");
    prefs.values[BillingDraftStore::draftPrefix + unknownTab] = broken;
    prefs.values[BillingDraftStore::savedAtPrefix + unknownTab] = QStringLiteral("2025-03-05T10:00:00.000");

    // The result tells whether there was a draft to move: true on this call, false on the next,
    // when the draft key is gone.
    QVERIFY(store.setAside(session.auth, QStringLiteral("tab_1")));
    // Kept whole under its own key, and the tab starts afresh.
    QCOMPARE(prefs.values.value(BillingDraftStore::brokenPrefix + unknownTab), broken);
    QVERIFY(!prefs.values.contains(BillingDraftStore::draftPrefix + unknownTab));
    QVERIFY(!prefs.values.contains(BillingDraftStore::savedAtPrefix + unknownTab));
    // Nothing left to report the second time.
    QVERIFY(!store.setAside(session.auth, QStringLiteral("tab_1")));
    // The second call must not replace the kept copy with the now missing draft.
    QCOMPARE(prefs.values.value(BillingDraftStore::brokenPrefix + unknownTab), broken);
}

TESSALY_GUILESS_TEST(BillingDraftStoreTest)
