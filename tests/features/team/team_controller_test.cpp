/*
 * Runs a TeamController against a local HTTP server and checks its lists, its loading and saving
 * flags, its error text and the requests it sends. Each test builds its own TeamFixture, registers
 * replies, creates the controller and then runs its tasks. runTask carries a task to its end,
 * while startTask with the fixture's gate holds a reply back so that the state in between can be
 * checked. Replies have to be registered before the task that asks for them starts.
 */
#include "team_controller_test.h"

#include "core/team/team_controller.h"
#include "support/test_main.h"
#include "team_fixture.h"

#include <httplib.h>

#include <QTest>

namespace {

// Registers the two replies that one load asks for. It may be called again in the same test:
// failedHalfReplacesNeither counts on the later registration for a path being the one served.
void serveTeam(TeamFixture &f, const std::string &members, const QByteArray &presets = TeamFixture::presets())
{
    f.server.onJson("GET", "/team/members", 200, QByteArray::fromStdString(members));
    f.server.onJson("GET", "/team/role-presets", 200, presets);
}

// Keeps the order of the controller's list, so comparing the result checks positions as well as
// which members are there.
QStringList memberIds(const TeamController &controller)
{
    QStringList ids;
    for (const TeamMember &m : controller.members())
        ids << m.id;
    return ids;
}

} // namespace

// Each row is a pair of raw reply bodies and whether the load should succeed. Only one body of a
// pair is off, the other being the good presets or an empty member list, so a failed load points
// at a single cause.
void TeamControllerTest::parsesStrictly_data()
{
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<QByteArray>("presets");
    QTest::addColumn<bool>("loads");
    const QByteArray good = TeamFixture::presets();
    const auto one = [](const std::string &m) { return QByteArray::fromStdString("[" + m + "]"); };
    // A members body with no bytes at all still loads, as a team without members.
    QTest::newRow("empty members body") << QByteArray() << good << true;
    QTest::newRow("rolePreset absent")
        << QByteArray(R"([{"id":"m1","role":"CA","status":"ACTIVE","permissions":{},"user":{"id":"u1","email":"a@b.in"}}])")
        << good << true;
    QTest::newRow("rolePreset null and name null") << one(TeamFixture::member("m1", "a@b.in")) << good << true;
    // A number is not turned into text: the id 7 fails the load, although everything else in the
    // row matches the one above that loads.
    QTest::newRow("user id a number")
        << QByteArray(R"([{"id":"m1","role":"CA","status":"ACTIVE","permissions":{},"user":{"id":7,"email":"a@b.in"}}])")
        << good << false;
    QTest::newRow("status missing")
        << QByteArray(R"([{"id":"m1","role":"CA","permissions":{},"user":{"id":"u1","email":"a@b.in"}}])") << good
        << false;
    QTest::newRow("presets without custom")
        << QByteArray("[]") << QByteArray(R"({"builtIn":[]})") << false;
    QTest::newRow("presets without builtIn") << QByteArray("[]") << QByteArray(R"({"custom":[]})") << false;
    QTest::newRow("built-in without label")
        << QByteArray("[]")
        << QByteArray(R"({"builtIn":[{"role":"CA","description":"d","permissions":{}}],"custom":[]})") << false;
}

// One malformed part fails the whole load with the generic text; "ADMIN" reads as none.
void TeamControllerTest::parsesStrictly()
{
    QFETCH(QByteArray, members);
    QFETCH(QByteArray, presets);
    QFETCH(bool, loads);
    TeamFixture f;
    f.server.onJson("GET", "/team/members", 200, members);
    f.server.onJson("GET", "/team/role-presets", 200, presets);
    TeamController controller(f.repository, f.auth);
    runTask(controller.load());
    // The presets are set only by a load that succeeded, so their presence stands for the outcome
    // of both requests.
    QCOMPARE(controller.presets().has_value(), loads);
    QCOMPARE(controller.errorMessage(),
             loads ? std::nullopt : std::optional<QString>(QStringLiteral("Something went wrong. Please try again.")));
    // The empty body loads too but leaves no members, and first() must not be called on an empty
    // list.
    if (loads && !controller.members().isEmpty()) {
        const TeamMember &m = controller.members().first();
        QVERIFY(!m.rolePreset);
        QVERIFY(!m.user.name);
    }
}

// The members reply waits at the gate while the test looks at the server's request count. If the
// presets were requested only after the members had arrived, the count would stay at 1 and the
// second wait would time out.
void TeamControllerTest::loadsBothRequestsTogether()
{
    TeamFixture f;
    f.server.on("GET", "/team/members", [&f](const httplib::Request &, httplib::Response &res) {
        f.gate.wait();
        res.status = 200;
        res.set_content("[" + TeamFixture::member("m1", "a@b.in", "CUSTOM", "PENDING", R"({"id":"rp_1","name":"Cashier"})",
                                                  R"({"billing":"MANAGE","team":"ADMIN"})") + "]",
                        "application/json");
    });
    f.server.onJson("GET", "/team/role-presets", 200, TeamFixture::presets());
    TeamController controller(f.repository, f.auth);
    // Started without waiting for its end, because the reply cannot leave the server until the
    // test opens the gate further down.
    const auto load = startTask(controller.load());
    QTRY_COMPARE(f.gate.waiting(), 1);
    // The presets were asked for while the members were still on their way.
    QTRY_COMPARE(f.server.requestCount(), 2);
    QVERIFY(controller.isLoading());
    f.gate.open();
    QTRY_VERIFY(load->finished);
    QVERIFY(!controller.isLoading());
    QCOMPARE(memberIds(controller), QStringList{"m1"});
    const TeamMember &m = controller.members().first();
    // The fixture makes the user id from the member id, so m1 belongs to u_m1; the two ids must
    // not be mixed up in parsing.
    QCOMPARE(m.user.id, QStringLiteral("u_m1"));
    QCOMPARE(m.rolePreset, (std::optional<RolePresetRef>{{"rp_1", "Cashier"}}));
    QCOMPARE(m.permissions.of(PermissionModule::Billing), AccessLevel::Manage);
    QCOMPARE(m.permissions.of(PermissionModule::Team), AccessLevel::None);
    QCOMPARE(controller.presets()->builtIn.first().description, QStringLiteral("Reads the books"));
}

void TeamControllerTest::failedHalfReplacesNeither_data()
{
    QTest::addColumn<QString>("failingPath");
    QTest::newRow("presets fail") << "/team/role-presets";
    QTest::newRow("members fail") << "/team/members";
}

// The first load leaves m1 and no custom presets. The second offers an empty team and the preset
// rp_9, with one of the two paths failing. Were the good half applied, either m1 would be gone or
// rp_9 would show up, so both lists are checked in both rows.
void TeamControllerTest::failedHalfReplacesNeither()
{
    QFETCH(QString, failingPath);
    TeamFixture f;
    serveTeam(f, "[" + TeamFixture::member("m1", "a@b.in") + "]");
    TeamController controller(f.repository, f.auth);
    runTask(controller.load());
    serveTeam(f, "[]", TeamFixture::presets(R"([{"id":"rp_9","name":"New","permissions":{}}])"));
    // Registered after serveTeam so that it takes the place of the good reply for this path.
    f.server.onJson("GET", failingPath, 503, R"({"message":"Team is resting"})");
    runTask(controller.load());
    QCOMPARE(controller.errorMessage(), QStringLiteral("Team is resting"));
    QCOMPARE(memberIds(controller), QStringList{"m1"});
    QVERIFY(controller.presets()->custom.isEmpty());
    QVERIFY(!controller.isLoading());
}

// Each change patches from the reply, with no reload: an update in place, a renewed invitation
// over its row, a removal of an unknown id still sent, a preset of a used name once and last.
void TeamControllerTest::changesPatchTheListsInPlace()
{
    TeamFixture f;
    serveTeam(f, "[" + TeamFixture::member("m1", "a@b.in") + "," + TeamFixture::member("m2", "b@b.in") + "]",
              TeamFixture::presets(R"([{"id":"rp_1","name":"Cashier","permissions":{}},{"id":"rp_2","name":"Helper","permissions":{}}])"));
    TeamController controller(f.repository, f.auth);
    runTask(controller.load());
    // Forgets the two requests of the load, so that the count at the end covers the changes alone.
    f.server.clearRequests();

    f.server.onJson("PATCH", "/team/members/m1", 200,
                    QByteArray::fromStdString(TeamFixture::member("m1", "a@b.in", "SHOP_ASSISTANT")));
    // The new role is read from the PATCH reply; m1 keeps its first place, ahead of m2.
    QCOMPARE(runTask(controller.updateMember("m1", {"SHOP_ASSISTANT", std::nullopt, std::nullopt})).value, std::optional<bool>(true));
    QCOMPARE(memberIds(controller), (QStringList{"m1", "m2"}));
    QCOMPARE(controller.members().first().role, QStringLiteral("SHOP_ASSISTANT"));

    // The reply carries the id m2, which is already listed, so the row is replaced where it stands
    // and the list keeps two members.
    f.server.onJson("POST", "/team/invite", 200,
                    QByteArray::fromStdString(TeamFixture::member("m2", "b@b.in", "CUSTOM", "PENDING")));
    QVERIFY(runTask(controller.invite("b@b.in", std::nullopt, {"CUSTOM", "rp_1", std::nullopt}, "k1")).value.value());
    // The body is compared byte for byte: name and permissions were not given and are left out
    // instead of being sent as null, and the key k1 is not part of it.
    QCOMPARE(f.server.lastRequest().body, QByteArray(R"({"email":"b@b.in","role":"CUSTOM","rolePresetId":"rp_1"})"));
    QCOMPARE(memberIds(controller), (QStringList{"m1", "m2"}));
    QCOMPARE(controller.members().last().role, QStringLiteral("CUSTOM"));

    // An id not yet in the list is added at its end.
    f.server.onJson("POST", "/team/invite", 201, QByteArray::fromStdString(TeamFixture::member("m3", "c@b.in")));
    QVERIFY(runTask(controller.invite("c@b.in", QStringLiteral("Chetan"), {"CA", std::nullopt, std::nullopt}, "k2")).value.value());
    QCOMPARE(memberIds(controller), (QStringList{"m1", "m2", "m3"}));
    QCOMPARE(f.server.lastRequest().body, QByteArray(R"({"email":"c@b.in","name":"Chetan","role":"CA"})"));

    f.server.on("DELETE", "/team/members/zz/1", [](const httplib::Request &, httplib::Response &res) { res.status = 204; });
    QVERIFY(runTask(controller.removeMember("zz/1")).value.value());
    // The slash inside the id is escaped to %2F. Left as it is, it would split the id into two
    // path segments.
    QCOMPARE(f.server.lastRequest().target, QByteArray("/team/members/zz%2F1"));
    QCOMPARE(memberIds(controller), (QStringList{"m1", "m2", "m3"}));

    f.server.onJson("POST", "/team/role-presets", 201, R"({"id":"rp_3","name":"Cashier","permissions":{"billing":"VIEW"}})");
    QVERIFY(runTask(controller.saveRolePreset("Cashier", PermissionMap().copyWith(PermissionModule::Billing, AccessLevel::View), "k3"))
                .value.value());
    const QList<CustomRolePreset> &custom = controller.presets()->custom;
    // The saved Cashier comes back as rp_3, so rp_1 of the same name drops out: rp_1, rp_2 becomes
    // rp_2, rp_3.
    QCOMPARE(custom.size(), 2);
    QCOMPARE(custom.at(0).id, QStringLiteral("rp_2"));
    QCOMPARE(custom.at(1).id, QStringLiteral("rp_3"));
    // One PATCH, one DELETE and three POSTs make five; a reload would add two GETs.
    QCOMPARE(f.server.requestCount(), 5); // no reload
}

// The gate keeps the reply back long enough to see isSaving() true; once the task has finished it
// must be false again.
void TeamControllerTest::savingFlagBracketsAChange()
{
    TeamFixture f;
    f.server.on("POST", "/team/role-presets", [&f](const httplib::Request &, httplib::Response &res) {
        f.gate.wait();
        res.status = 201;
        res.set_content(R"({"id":"rp_3","name":"Cashier","permissions":{}})", "application/json");
    });
    TeamController controller(f.repository, f.auth);
    const auto save = startTask(controller.saveRolePreset("Cashier", PermissionMap(), "k1"));
    QTRY_COMPARE(f.gate.waiting(), 1);
    QVERIFY(controller.isSaving());
    f.gate.open();
    QTRY_VERIFY(save->finished);
    QVERIFY(!controller.isSaving());
    QCOMPARE(save->value, std::optional<bool>(true));
    // Presets never loaded: the saved one is not kept.
    QVERIFY(!controller.presets());
}

// A refusal is reported as the value false together with the server's own message. The message
// stays until clearError() is called, and m1 stays listed because the server did not remove it.
void TeamControllerTest::refusedChangeKeepsTheLists()
{
    TeamFixture f;
    serveTeam(f, "[" + TeamFixture::member("m1", "a@b.in") + "]");
    TeamController controller(f.repository, f.auth);
    runTask(controller.load());
    f.server.onJson("DELETE", "/team/members/m1", 403, R"({"message":"You can't change your own access."})");
    QCOMPARE(runTask(controller.removeMember("m1")).value, std::optional<bool>(false));
    QCOMPARE(controller.errorMessage(), QStringLiteral("You can't change your own access."));
    QCOMPARE(memberIds(controller), QStringList{"m1"});
    QVERIFY(!controller.isSaving());
    controller.clearError();
    QVERIFY(!controller.errorMessage());
}

TESSALY_TEST(TeamControllerTest)
