/*
 * Sends HTTP requests to a demo back-end started inside the test process and checks the status,
 * the message and what the team looks like afterwards. Each test starts its own TeamBackend with
 * freshly seeded data, so changes made in one test or row do not reach the next. The bearer token
 * decides who is asking, and most rules here compare that caller's rights with the rights being
 * handed out or taken away. Refused requests are followed by another read of the lists, to show
 * that nothing was changed on the way to the error.
 */
#include "team_routes_test.h"

#include "core/api/api_exception.h"
#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/team/team_repository.h"
#include "dev_backend/dev_backend.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QTest>

#include <memory>

using devbackend::Json;

namespace {

// The demo back-end: "shop" is the owner of Sharma General Store, "manager" manager@ (a store
// manager who manages the team), "viewer" viewer@ (views everything).
struct TeamBackend {
    // Declared before the client, so it is destroyed after it: the client is gone before the
    // back-end it talks to.
    std::unique_ptr<devbackend::DevBackend> backend;
    std::unique_ptr<httplib::Client> client;
    // Known only once the back-end has started. It is kept for the test that connects through its
    // own ApiClient instead of this client.
    int port = 0;

    // The tokens are put into the store before it is moved into the back-end, and the client is
    // made last because it needs the port that start() returns.
    TeamBackend()
    {
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        // One hour ahead, so that no token expires while a test runs.
        const auto later = std::chrono::system_clock::now() + std::chrono::hours(1);
        store.accessTokens["shop"] = {"usr_1", "org_1", later};
        store.accessTokens["manager"] = {"usr_5", "org_1", later};
        store.accessTokens["viewer"] = {"usr_4", "org_1", later};
        backend = std::make_unique<devbackend::DevBackend>(std::move(store));
        // An empty logger keeps the back-end's messages out of the test output.
        backend->setLogger([](const std::string &) {});
        port = backend->start();
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
    }

    static httplib::Headers auth(const std::string &token) { return {{"Authorization", "Bearer " + token}}; }

    // The body is used for PATCH and POST only; GET and DELETE drop it. A method other than the
    // three tested for is sent as a POST. The token defaults to the owner's, so calls that name
    // none act with the owner's rights.
    httplib::Result send(const std::string &method, const std::string &path, const std::string &body = {},
                         const std::string &token = "shop")
    {
        if (method == "GET")
            return client->Get(path.c_str(), auth(token));
        if (method == "PATCH")
            return client->Patch(path.c_str(), auth(token), body, "application/json");
        if (method == "DELETE")
            return client->Delete(path.c_str(), auth(token));
        return client->Post(path.c_str(), auth(token), body, "application/json");
    }
    // Always a GET, used mainly to read the lists before and after a change. Json::parse throws if
    // the body is not JSON.
    Json json(const std::string &path, const std::string &token = "shop")
    {
        return Json::parse(send("GET", path, {}, token)->body);
    }
};

} // namespace

// Pins the seeded data that the other tests build on: six members with the owner first, the
// pending assistant, the cashier's preset and the manager who has team MANAGE but accounts NONE.
void TeamRoutesTest::seededTeam()
{
    TeamBackend b;
    const Json members = b.json("/team/members");
    QCOMPARE(members.size(), std::size_t(6));
    QCOMPARE(members[0]["role"].get<std::string>(), std::string("OWNER"));
    QCOMPARE(members[0]["user"]["id"].get<std::string>(), std::string("usr_1"));
    // Keyed by e-mail address so that the checks below do not depend on the order of the rows
    // after the owner's.
    std::map<std::string, Json> byEmail;
    for (const Json &m : members)
        byEmail[m["user"]["email"].get<std::string>()] = m;
    QCOMPARE(byEmail["assistant@demo.tessaly.in"]["status"].get<std::string>(), std::string("PENDING"));
    QCOMPARE(byEmail["cashier@demo.tessaly.in"]["rolePreset"]["name"].get<std::string>(), std::string("Senior Cashier"));
    QCOMPARE(byEmail["auditor@demo.tessaly.in"]["role"].get<std::string>(), std::string("AUDITOR"));
    QCOMPARE(byEmail["manager@demo.tessaly.in"]["permissions"]["accounts"].get<std::string>(), std::string("NONE"));
    QCOMPARE(byEmail["manager@demo.tessaly.in"]["permissions"]["team"].get<std::string>(), std::string("MANAGE"));

    // Asked with the viewer's token, which shows that reading the presets does not take the right
    // to change the team.
    const Json presets = b.json("/team/role-presets", "viewer");
    QCOMPARE(presets["builtIn"].size(), std::size_t(4));
    const Json &ca = presets["builtIn"][0];
    QCOMPARE(ca["role"].get<std::string>(), std::string("CA"));
    QVERIFY(ca["label"].is_string() && ca["description"].is_string());
    QCOMPARE(ca["permissions"]["reportsGst"].get<std::string>(), std::string("VIEW"));
    QCOMPARE(ca["permissions"]["settings"].get<std::string>(), std::string("NONE"));
    QCOMPARE(presets["custom"][0]["name"].get<std::string>(), std::string("Senior Cashier"));

    // The invited address has no store to open until it joins.
    const std::unique_lock accounts = b.backend->lockAccounts();
    // Read while the lock above is held, because the back-end's server threads work on the same
    // store.
    QVERIFY(!b.backend->store().membershipOf("usr_6", "org_1"));
}

// Each row is one request with the exact status and message it must get: 422 for input that cannot
// be accepted, 403 for a caller without the right and 404 for a member that does not exist.
void TeamRoutesTest::refusals_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QString invite = "/team/invite";
    QTest::newRow("two at signs") << "POST" << invite << R"({"email":"a@b@c.in","role":"CA"})" << "shop" << 422
                                  << "Enter a valid e-mail address.";
    QTest::newRow("unknown role") << "POST" << invite << R"({"email":"n@b.in","role":"ADMIN"})" << "shop" << 422
                                  << "Unknown role.";
    // CUSTOM has no levels of its own, so the request must bring either a preset id or a
    // permission map.
    QTest::newRow("custom with nothing") << "POST" << invite << R"({"email":"n@b.in","role":"CUSTOM"})" << "shop"
                                         << 422 << "A custom role needs a preset or permissions.";
    QTest::newRow("unknown preset") << "POST" << invite
                                    << R"({"email":"n@b.in","role":"CUSTOM","rolePresetId":"rp_x"})" << "shop" << 422
                                    << "Role preset not found.";
    // The capital V is deliberate input: an address matches an existing member whatever its case.
    QTest::newRow("active member") << "POST" << invite << R"({"email":"Viewer@demo.tessaly.in","role":"CA"})"
                                   << "shop" << 422 << "Already a member of this store.";
    QTest::newRow("viewer invites") << "POST" << invite << R"({"email":"n@b.in","role":"CA"})" << "viewer" << 403
                                    << "You do not have permission to change the team.";
    // The manager may invite, but a CA views the accounts and the manager has NONE there, so this
    // role is above the caller.
    QTest::newRow("manager hands out CA") << "POST" << invite << R"({"email":"n@b.in","role":"CA"})" << "manager"
                                          << 403 << "You can't give more access than you have.";
    // The same limit applies to a preset given by id: rp_1 includes accounts VIEW, which the
    // manager lacks.
    QTest::newRow("manager hands out a preset above")
        << "POST" << invite << R"({"email":"n@b.in","role":"CUSTOM","rolePresetId":"rp_1"})" << "manager" << 403
        << "You can't give more access than you have.";
    // Saving a preset is held to the limit too, before it is given to anyone.
    QTest::newRow("manager saves a preset above")
        << "POST" << "/team/role-presets" << R"({"name":"Cash","permissions":{"accounts":"VIEW"}})" << "manager"
        << 403 << "You can't give more access than you have.";
    // Two spaces count as no name at all.
    QTest::newRow("blank preset name") << "POST" << "/team/role-presets" << R"({"name":"  ","permissions":{}})"
                                       << "shop" << 422 << "Name the preset.";
    QTest::newRow("unknown member") << "PATCH" << "/team/members/mem_none" << R"({"role":"CA"})" << "shop" << 404
                                    << "Member not found.";
    // The manager may change the team, yet the owner's row is closed to them and answers with a
    // message of its own.
    QTest::newRow("owner's row") << "PATCH" << "/team/members/mem_usr_1" << R"({"role":"SHOP_ASSISTANT"})"
                                 << "manager" << 403 << "The owner's access can't be changed.";
    // The manager's token belongs to usr_5, so mem_usr_5 is their own membership.
    QTest::newRow("own row") << "DELETE" << "/team/members/mem_usr_5" << "" << "manager" << 403
                             << "You can't change your own access.";
}

void TeamRoutesTest::refusals()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, body);
    QFETCH(QString, token);
    QFETCH(int, status);
    QFETCH(QString, message);
    TeamBackend b;
    // Taken before the request, so the whole list, levels included, can be compared after it.
    const Json before = b.json("/team/members");
    const auto reply = b.send(method.toStdString(), path.toStdString(), body.toStdString(), token.toStdString());
    QCOMPARE(reply->status, status);
    QCOMPARE(QString::fromStdString(Json::parse(reply->body)["message"].get<std::string>()), message);
    QVERIFY(b.json("/team/members") == before);
    // The demo data has one custom preset; a refused save must not have added a second.
    QCOMPARE(b.json("/team/role-presets")["custom"].size(), std::size_t(1));
}

void TeamRoutesTest::invitationsAndChanges()
{
    TeamBackend b;
    // A new address is invited; asked again, the same member answers with the new access.
    auto reply = b.send("POST", "/team/invite", R"({"email":" New@Shop.in ","name":"Neha","role":"SHOP_ASSISTANT"})",
                        "manager");
    // 201 marks a new member, where the repeated invitation below answers 200.
    QCOMPARE(reply->status, 201);
    const Json invited = Json::parse(reply->body);
    QCOMPARE(invited["status"].get<std::string>(), std::string("PENDING"));
    QCOMPARE(invited["user"]["email"].get<std::string>(), std::string("new@shop.in"));
    QCOMPARE(invited["user"]["name"].get<std::string>(), std::string("Neha"));
    // The request named no permissions, so this level comes from the SHOP_ASSISTANT role.
    QCOMPARE(invited["permissions"]["billing"].get<std::string>(), std::string("MANAGE"));
    // The address now matches the stored one, so the pending member is renewed under the same id
    // instead of a second one being added.
    reply = b.send("POST", "/team/invite",
                   R"({"email":"new@shop.in","role":"CUSTOM","permissions":{"dashboard":"VIEW","bogus":"MANAGE"}})");
    QCOMPARE(reply->status, 200);
    const Json renewed = Json::parse(reply->body);
    QVERIFY(renewed["id"] == invited["id"]);
    QCOMPARE(renewed["role"].get<std::string>(), std::string("CUSTOM"));
    // Billing was MANAGE a moment ago. The new map does not mention it, so it falls to NONE: a
    // renewal replaces the old levels and does not merge with them.
    QCOMPARE(renewed["permissions"]["billing"].get<std::string>(), std::string("NONE"));
    // The reply lists every module, not just those sent: dashboard was given, the rest read NONE,
    // and the unknown key bogus is dropped instead of becoming a seventeenth entry.
    QCOMPARE(renewed["permissions"].size(), std::size_t(16));
    // Six seeded members and one invited; the second invitation added none.
    QCOMPARE(b.json("/team/members").size(), std::size_t(7));

    // The owner gives the cashier a built-in role: the preset goes; then removes the auditor.
    reply = b.send("PATCH", "/team/members/mem_usr_7", R"({"role":"INVENTORY_MANAGER"})");
    QCOMPARE(reply->status, 200);
    QVERIFY(Json::parse(reply->body)["rolePreset"].is_null());
    QCOMPARE(b.send("DELETE", "/team/members/mem_usr_8")->status, 204);
    const Json members = b.json("/team/members");
    // Seven less the auditor.
    QCOMPARE(members.size(), std::size_t(6));
    for (const Json &m : members)
        QVERIFY(m["id"] != "mem_usr_8");
}

// Follows an invited address through its first sign-in: invite, one-time code, verification, then
// the stores it can open. The seeded pending member has no such access, so it is the sign-in that
// turns the invitation into a membership.
void TeamRoutesTest::invitedAddressJoinsWhenItSignsIn()
{
    TeamBackend b;
    QCOMPARE(b.send("POST", "/team/invite", R"({"email":"new@shop.in","role":"SHOP_ASSISTANT"})")->status, 201);
    {
        // Held just for this write. The block ends before the next request, since the server
        // handles that on another thread that may need the same lock.
        const std::unique_lock accounts = b.backend->lockAccounts();
        // The code is placed in the store directly, so the test need not read it from a message.
        // Its expiry is counted from the back-end's own clock, the one it would be judged by.
        b.backend->store().oneTimeCodes["new@shop.in"] = {"123456", b.backend->now() + std::chrono::minutes(5)};
    }
    // The empty token stands for a caller who has no session yet.
    const auto signedIn = b.send("POST", "/auth/otp/verify", R"({"email":"new@shop.in","code":"123456"})", "");
    QCOMPARE(signedIn->status, 200);
    const std::string token = Json::parse(signedIn->body)["accessToken"].get<std::string>();
    const Json stores = b.json("/organizations/mine", token);
    QCOMPARE(stores.size(), std::size_t(1));
    // Searches the whole text for the store's id, so the check does not depend on which key holds
    // it.
    QVERIFY(stores.dump().find("org_1") != std::string::npos);
    // Stays null if the address is not found in the list, and null does not equal "ACTIVE", so a
    // missing member fails the test as well.
    Json status;
    for (const Json &member : b.json("/team/members"))
        if (member["user"]["email"] == "new@shop.in")
            status = member["status"];
    QVERIFY(status == "ACTIVE");
}

// What counts is the access the target has now, not the access being given. Moving the CA to
// SHOP_ASSISTANT is refused although the manager may hand out that role, because the CA holds view
// rights that the manager lacks.
void TeamRoutesTest::aMemberChangesOnlyMembersWithinTheirRights_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("status");
    // manager@ manages the team but may not view purchases, accounts, expenses or three report
    // modules; viewer@ (the CA) views every module, cashier@ views the accounts.
    QTest::newRow("demote the CA") << "PATCH" << "/team/members/mem_usr_4" << R"({"role":"SHOP_ASSISTANT"})" << 403;
    QTest::newRow("remove the CA") << "DELETE" << "/team/members/mem_usr_4" << "" << 403;
    QTest::newRow("give the cashier a role") << "PATCH" << "/team/members/mem_usr_7" << R"({"role":"SHOP_ASSISTANT"})"
                                             << 403;
    QTest::newRow("remove the auditor") << "DELETE" << "/team/members/mem_usr_8" << "" << 403;
    // Inviting the address again would overwrite a CA's access, so it is held to the same rule as
    // a PATCH.
    QTest::newRow("renew the invitation of a CA") << "POST" << "/team/invite"
                                                  << R"({"email":"ca@shop.in","role":"SHOP_ASSISTANT"})" << 403;
    // The invited assistant's rights all lie within the manager's, so these last two rows go
    // through.
    QTest::newRow("change the invited assistant, within")
        << "PATCH" << "/team/members/mem_usr_6" << R"({"role":"CUSTOM","permissions":{"billing":"VIEW"}})" << 200;
    QTest::newRow("remove the invited assistant, within") << "DELETE" << "/team/members/mem_usr_6" << "" << 204;
}

// A member may change or remove only members whose every right is within their own: the manager
// cannot demote or remove the CA, whose view rights they lack, nor take over a CA's invitation.
void TeamRoutesTest::aMemberChangesOnlyMembersWithinTheirRights()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, body);
    QFETCH(int, status);
    TeamBackend b;
    // Sent by the owner, since the manager may not hand out CA. Every row gets this invitation,
    // though only the renewal row uses it, and it comes before the snapshot so that it does not
    // count as a change.
    QCOMPARE(b.send("POST", "/team/invite", R"({"email":"ca@shop.in","role":"CA"})")->status, 201);
    const Json before = b.json("/team/members");
    const auto reply = b.send(method.toStdString(), path.toStdString(), body.toStdString(), "manager");
    QCOMPARE(reply->status, status);
    if (status == 403) {
        QCOMPARE(QString::fromStdString(Json::parse(reply->body)["message"].get<std::string>()),
                 QStringLiteral("You can't change or remove a member with access you don't have."));
        QVERIFY(b.json("/team/members") == before);
    } else {
        // Guards against a request that answers with success but leaves the team as it was.
        QVERIFY(b.json("/team/members") != before);
    }
}

// The 422 rows are all spellings that must count as the seeded "Senior Cashier"; the two 201 rows
// show that the comparison does not go too far.
void TeamRoutesTest::presetNamesAreOnePerStore_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");
    QTest::newRow("the name in use") << "Senior Cashier" << 422;
    QTest::newRow("in other letters") << "senior CASHIER" << 422;
    QTest::newRow("with spaces around") << "  Senior Cashier " << 422;
    QTest::newRow("with a no-break space after it") << "Senior Cashier\u00A0" << 422;
    QTest::newRow("with two spaces between its words") << "Senior  Cashier" << 422;
    QTest::newRow("with a Cyrillic S") << "\u0405enior Cashier" << 422;
    // Greek and Cyrillic letters stand among Latin ones in a single name, so look-alikes have to
    // be matched letter by letter, not by the script of the whole name.
    QTest::newRow("in Greek and Cyrillic look-alikes") << "S\u0435ni\u03BFr \u0421ashier" << 422;
    QTest::newRow("in full-width letters") << "\uFF33\uFF45\uFF4E\uFF49\uFF4F\uFF52 Cashier" << 422;
    // One more character makes a different name: sharing a beginning with a preset in use is
    // allowed.
    QTest::newRow("a new name") << "Senior Cashier 2" << 201;
    // A name in another script, without Latin look-alikes, is accepted and must come back
    // unchanged.
    QTest::newRow("a name in Devanagari") << "\u0935\u0930\u093F\u0937\u094D\u0920 \u0915\u0948\u0936\u093F\u092F\u0930" << 201;
}

// A preset's name is unique in its store, whatever its case, spaces, compatibility forms (a
// no-break space, full-width letters) or Cyrillic and Greek look-alikes: saving one never replaces
// or sits beside the preset another member saved, which the cashier's membership still names.
void TeamRoutesTest::presetNamesAreOnePerStore()
{
    QFETCH(QString, name);
    QFETCH(int, status);
    TeamBackend b;
    // Built as Json so that dump() takes care of quoting the name. Billing VIEW is within the
    // manager's rights, so the name alone decides the status.
    const Json body{{"name", name.toStdString()}, {"permissions", {{"billing", "VIEW"}}}};
    const auto reply = b.send("POST", "/team/role-presets", body.dump(), "manager");
    QCOMPARE(reply->status, status);
    const Json custom = b.json("/team/role-presets")["custom"];
    QCOMPARE(custom[0]["id"].get<std::string>(), std::string("rp_1"));
    // The request carries billing only. If it had overwritten the stored preset, accounts would no
    // longer read VIEW.
    QCOMPARE(custom[0]["permissions"]["accounts"].get<std::string>(), std::string("VIEW"));
    if (status == 422) {
        // The message quotes the stored name, not the one typed: "senior CASHIER" is answered with
        // "Senior Cashier".
        QCOMPARE(QString::fromStdString(Json::parse(reply->body)["message"].get<std::string>()),
                 QStringLiteral("There is already a preset named \"Senior Cashier\". Choose another name."));
        QCOMPARE(custom.size(), std::size_t(1));
    } else {
        QCOMPARE(custom.size(), std::size_t(2));
        // A new preset goes after the seeded one and keeps its name exactly as it was sent.
        QCOMPARE(custom[1]["name"].get<std::string>(), name.toStdString());
    }
    for (const Json &member : b.json("/team/members")) {
        if (member["user"]["email"] == "cashier@demo.tessaly.in")
            QCOMPARE(member["rolePreset"]["id"].get<std::string>(), std::string("rp_1"));
    }
}

// The client's own checks aside, the back-end refuses a map above the caller's rights.
void TeamRoutesTest::forgedMapIsRefusedThroughTheRepository()
{
    // Goes through TeamRepository and real HTTP, so it also covers how a refusal reaches the
    // caller: as an ApiException with the server's status and message.
    TeamBackend b;
    const TeamRepository repository(
        ApiClient(createResilientClient(), QStringLiteral("http://127.0.0.1:%1").arg(b.port)));
    // Accounts MANAGE, where the manager has NONE.
    const PermissionMap forged = PermissionMap().copyWith(PermissionModule::Accounts, AccessLevel::Manage);
    // The first argument is the access token, here the one registered for the manager.
    const auto outcome = runTask(repository.invite(QStringLiteral("manager"), QStringLiteral("n@shop.in"), std::nullopt,
                                                   {QStringLiteral("CUSTOM"), std::nullopt, forged},
                                                   QStringLiteral("k1")));
    const auto error = outcome.errorAs<ApiException>();
    QVERIFY(error);
    QCOMPARE(error->statusCode(), 403);
    QCOMPARE(error->message(), QStringLiteral("You can't give more access than you have."));
    // The network manager is shared beyond this test, so its kept connections to this port are
    // dropped while the back-end is still running; b is destroyed only after this line.
    sharedNetworkAccessManager().clearConnectionCache();
}

TESSALY_TEST(TeamRoutesTest)
