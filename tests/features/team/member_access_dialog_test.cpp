/*
 * Opens the dialog that invites a team member or edits one, makes choices in it and checks the
 * exact requests that follow. The role chips, preset chips and level matrix describe one choice: a
 * chip fills the matrix, and a changed level turns the choice into a custom map. Most tests use a
 * fixture with canned replies, while the last two open the dialog from the team screen through a
 * TeamSession. The navigator's route count tells how a save ended: one route means the dialog has
 * closed, two that it is still open.
 */
#include "member_access_dialog_test.h"

#include "features/team/member_access_dialog.h"
#include "features/team/member_row.h"
#include "features/team/permission_matrix_editor.h"
#include "platform/ui/snack_bar.h"
#include "support/test_main.h"
#include "team_fixture.h"
#include "team_session.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/segmented_button.h"

#include <QCheckBox>
#include <QLabel>
#include <QAccessible>
#include <QPushButton>
#include <QTest>

namespace {

// The preset lists two modules only; the others count as NONE, as the expected bodies below show
// once a level is changed on top of it.
const QByteArray accessPresets = TeamFixture::presets(
    R"([{"id":"rp_1","name":"Senior Cashier","permissions":{"billing":"MANAGE","dashboard":"VIEW"}}])");

// All sixteen modules in module order, NONE but where given.
QByteArray allModules(std::initializer_list<std::pair<const char *, const char *>> given = {})
{
    // Built by hand in the order of allPermissionModules because request bodies are compared byte
    // for byte. With {{"billing", "VIEW"}} the billing entry reads VIEW and the others NONE. A key
    // that matches no module is dropped silently, so a misspelt one would show up only as NONE.
    QByteArray json = "{";
    for (PermissionModule module : allPermissionModules) {
        const QByteArray name = wireName(module).toUtf8();
        QByteArray level = "NONE";
        for (const auto &[key, value] : given) {
            if (name == key)
                level = value;
        }
        // The size is 1 while only the opening brace is there, so the first entry gets no comma
        // before it.
        json += (json.size() > 1 ? "," : "") + ("\"" + name + "\":\"" + level + "\"");
    }
    return json + "}";
}

// The owner of "org_a" with a loaded team controller and a page to open the dialog over.
struct AccessDialogFixture {
    // The order matters at both ends: the session needs the server's URL, and the controller,
    // declared last, is destroyed before the session whose store gave it its repository.
    TestServer server;
    ServerGate gate;
    CustomersSession session{server.baseUrl()};
    QWidget *home = new QWidget;
    std::unique_ptr<TeamController> controller;

    AccessDialogFixture()
    {
        // These rights bound what the owner can hand out, so the levels chosen in the tests stay
        // within these four modules.
        serveMember(server, allModules({{"team", "MANAGE"}, {"billing", "MANAGE"}, {"dashboard", "MANAGE"},
                                         {"settings", "MANAGE"}}));
        session.signIn(QStringLiteral("tok"), QStringLiteral("org_a"));
        // The page is the first route, so an open dialog makes two.
        session.show(home);
        // No members at first: one that appears later must come from a save.
        server.onJson("GET", "/team/members", 200, "[]");
        server.onJson("GET", "/team/role-presets", 200, accessPresets);
        controller = std::make_unique<TeamController>(session.store().repository<TeamRepository>(), session.auth);
        // The load has to finish before a dialog opens, because the chips and their levels come
        // from the loaded presets.
        runTask(controller->load());
        // Replies for the saves that succeed. A test that needs a failure registers the same route
        // again before it sends.
        server.onJson("POST", "/team/invite", 201, QByteArray::fromStdString(TeamFixture::member("m9", "n@shop.in")));
        server.onJson("PATCH", "/team/members/m9", 200, QByteArray::fromStdString(TeamFixture::member("m9", "n@shop.in")));
        server.onJson("POST", "/team/role-presets", 201, R"({"id":"rp_2","name":"Night shift","permissions":{}})");
        // Leaves only the dialog's own requests to be counted.
        server.clearRequests();
    }

    // Runs before the members are destroyed, so a dialog still open is closed while the controller
    // it was given exists.
    ~AccessDialogFixture() { session.navigator()->clearRoutes(); }

    // Without an existing member the dialog invites; with one it edits. The task returned by the
    // call is ignored, as the tests judge the outcome by routes and requests. The result is null
    // when the top content is no such dialog.
    MemberAccessDialog *open(std::optional<TeamMember> existing = std::nullopt)
    {
        (void)showMemberAccessDialog(home, *controller, session.store().permissions(), std::move(existing));
        auto *dialog = qobject_cast<MemberAccessDialog *>(session.navigator()->topContent());
        return dialog;
    }

    static QPushButton *chip(MemberAccessDialog *d, const QString &name) { return d->findChild<QPushButton *>(name); }
    static SegmentedButton *levels(MemberAccessDialog *d, const QString &module)
    {
        return d->findChild<SegmentedButton *>(QStringLiteral("levels_") + module);
    }
    // Clicks the segment instead of setting an index, so a disabled segment stays out of reach as
    // it would for a user. Index 0 is NONE and 1 is VIEW.
    static void pickLevel(MemberAccessDialog *d, const QString &module, int level)
    {
        SegmentedButton *segments = levels(d, module);
        QTest::mouseClick(segments, Qt::LeftButton, {}, segments->segmentRect(level).center());
    }
    static void setEmail(MemberAccessDialog *d, const QString &email)
    {
        d->findChild<AppTextField *>(QStringLiteral("memberEmailField"))->setText(email);
    }
    static void send(MemberAccessDialog *d) { d->findChild<QPushButton *>(QStringLiteral("saveButton"))->click(); }
    // Each comparison adds 1 or 0, so the sum is the number of matching requests.
    int count(const QString &method, const QString &path) const
    {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            n += r.method == method && r.path == path;
        return n;
    }
};

// Billing is VIEW here while the preset "rp_1" gives it MANAGE. The difference shows whether a
// body was made from the member's levels or from the preset.
TeamMember customMember(std::optional<RolePresetRef> preset)
{
    return {QStringLiteral("m9"), QStringLiteral("CUSTOM"), QStringLiteral("ACTIVE"),
            PermissionMap().copyWith(PermissionModule::Billing, AccessLevel::View),
            {QStringLiteral("u9"), QStringLiteral("n@shop.in"), std::nullopt}, preset};
}

} // namespace

void MemberAccessDialogTest::sendsWhatWasChosen_data()
{
    // Each step is a small command read by the test: "chip:" and "preset:" name a chip, "level:" a
    // module and a segment index, "name:" the text to type. The steps run from left to right.
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("withPreset");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("body");
    // The opening of an invitation's body. The editing rows go without it, since an edit sends no
    // e-mail address.
    const QByteArray to = R"({"email":"n@shop.in",)";
    // A built-in role is sent by name alone; its levels are not repeated.
    QTest::newRow("CA unchanged") << false << false << QStringList{} << to + R"("role":"CA"})";
    QTest::newRow("a name, trimmed") << false << false << QStringList{"name: Neha "}
                                     << to + R"("name":"Neha","role":"CA"})";
    // One changed level makes the role CUSTOM and sends the whole map: dashboard keeps the VIEW it
    // had from CA, and settings goes from NONE to VIEW.
    QTest::newRow("one CA level changed")
        << false << false << QStringList{"level:settings:1"}
        << to + R"("role":"CUSTOM","permissions":)" + allModules({{"dashboard", "VIEW"}, {"settings", "VIEW"}}) + "}";
    // An untouched preset is sent as its id, without levels.
    QTest::newRow("a saved preset") << false << false << QStringList{"chip:CUSTOM", "preset:rp_1"}
                                    << to + R"("role":"CUSTOM","rolePresetId":"rp_1"})";
    // Once a level differs the id must go, or the body would claim a preset it no longer matches.
    // The preset's dashboard and billing levels stay, and team is added.
    QTest::newRow("a saved preset, then a level")
        << false << false << QStringList{"chip:CUSTOM", "preset:rp_1", "level:team:1"}
        << to + R"("role":"CUSTOM","permissions":)" +
               allModules({{"dashboard", "VIEW"}, {"billing", "MANAGE"}, {"team", "VIEW"}}) + "}";
    // Choosing Custom directly starts from an empty map, not from the levels CA had shown before.
    QTest::newRow("Custom at once") << false << false << QStringList{"chip:CUSTOM"}
                                    << to + R"("role":"CUSTOM","permissions":)" + allModules() + "}";
    QTest::newRow("custom member without preset, unchanged")
        << true << false << QStringList{} << R"({"role":"CUSTOM","permissions":)" + allModules({{"billing", "VIEW"}}) + "}";
    // The id is sent although the member's billing level differs from the preset's, so opening and
    // saving does not cut the member loose from the preset.
    QTest::newRow("custom member with preset, unchanged")
        << true << true << QStringList{} << QByteArray(R"({"role":"CUSTOM","rolePresetId":"rp_1"})");
}

void MemberAccessDialogTest::sendsWhatWasChosen()
{
    QFETCH(bool, editing);
    QFETCH(bool, withPreset);
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, body);
    AccessDialogFixture f;
    // The optional is spelled out because both branches of the conditional need one common type.
    MemberAccessDialog *d = editing ? f.open(customMember(withPreset ? std::optional<RolePresetRef>({"rp_1", "Senior Cashier"})
                                                                     : std::nullopt))
                                    : f.open();
    QVERIFY(d);
    if (!editing) {
        // A new invitation starts on the CA role with its description; an edited member starts on
        // their own role, so this is checked for invitations only.
        QVERIFY(AccessDialogFixture::chip(d, "roleChip_CA")->isChecked());
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("roleDescription"))->text(), QStringLiteral("Reads the books"));
        // Without a valid address the send would be refused before any request.
        AccessDialogFixture::setEmail(d, QStringLiteral("n@shop.in"));
    }
    for (const QString &step : steps) {
        // Only the colon splits, so " Neha " keeps its blanks and the trimming is left to the
        // dialog.
        const QStringList parts = step.split(QLatin1Char(':'));
        if (parts[0] == "name")
            d->findChild<AppTextField *>(QStringLiteral("memberNameField"))->setText(parts[1]);
        else if (parts[0] == "chip")
            AccessDialogFixture::chip(d, "roleChip_" + parts[1])->click();
        else if (parts[0] == "preset")
            AccessDialogFixture::chip(d, "presetChip_" + parts[1])->click();
        else
            AccessDialogFixture::pickLevel(d, parts[1], parts[2].toInt());
    }
    if (steps.filter("level").size() > 0) {
        // What will be sent is what the chips show.
        QVERIFY(AccessDialogFixture::chip(d, "roleChip_CUSTOM")->isChecked());
        QVERIFY(!AccessDialogFixture::chip(d, "roleChip_CA")->isChecked());
        QVERIFY(!AccessDialogFixture::chip(d, "presetChip_rp_1")->isChecked());
    }
    AccessDialogFixture::send(d);
    // The dialog closes only after the reply, so by now the request has been recorded.
    QTRY_COMPARE(f.session.navigator()->routeCount(), 1);
    // Exactly one request also makes sure that lastRequest is the save itself.
    QCOMPARE(f.server.requests().size(), std::size_t(1));
    QCOMPARE(f.server.lastRequest().body, body);
}

void MemberAccessDialogTest::chipTapRestoresItsLevels()
{
    AccessDialogFixture f;
    MemberAccessDialog *d = f.open();
    // CA gives dashboard VIEW, index 1. Setting it to 0 leaves CA, and tapping the CA chip must
    // bring the 1 back.
    AccessDialogFixture::pickLevel(d, "dashboard", 0);
    QCOMPARE(AccessDialogFixture::levels(d, "dashboard")->selectedIndex(), 0);
    QVERIFY(AccessDialogFixture::chip(d, "roleChip_CUSTOM")->isChecked());
    AccessDialogFixture::chip(d, "roleChip_CA")->click();
    QVERIFY(AccessDialogFixture::chip(d, "roleChip_CA")->isChecked());
    QCOMPARE(AccessDialogFixture::levels(d, "dashboard")->selectedIndex(), 1);
    // The chip already chosen applies itself again.
    AccessDialogFixture::chip(d, "roleChip_CA")->click();
    // A plain checkable button would come unchecked on a second click; the chosen role has to stay
    // checked.
    QVERIFY(AccessDialogFixture::chip(d, "roleChip_CA")->isChecked());
    // A role the presets do not list: no description, an empty matrix.
    AccessDialogFixture::chip(d, "roleChip_SHOP_ASSISTANT")->click();
    QCOMPARE(d->findChild<QLabel *>(QStringLiteral("roleDescription"))->text(), QString());
    QCOMPARE(AccessDialogFixture::levels(d, "dashboard")->selectedIndex(), 0);
    // The role is still sent by name, with no preset and no levels, even though the dialog knows
    // nothing about what it grants.
    QCOMPARE(d->accessToSend(), (TeamAccessInput{"SHOP_ASSISTANT", std::nullopt, std::nullopt}));
}

// The invitation's role is one choice among several: radio buttons to a screen reader, in one
// named group, the chosen role the one checked.
void MemberAccessDialogTest::roleIsOneChoice()
{
    AccessDialogFixture f;
    MemberAccessDialog *d = f.open();
    // Returns the names of the checked roles and adds a line for every chip with the wrong
    // accessible role or group. Comparing with a single name thus checks all three rules at once,
    // and a failure says which chip broke which.
    const auto heard = [d] {
        QStringList roles;
        for (QPushButton *chip : d->findChildren<QPushButton *>()) {
            if (!chip->objectName().startsWith(QLatin1String("roleChip_")))
                continue;
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(chip);
            if (face->role() != QAccessible::RadioButton)
                roles << QStringLiteral("not a radio button: ") + chip->objectName();
            // The nearest named part around it is the group.
            QAccessibleInterface *around = face->parent();
            // Layout widgets in between may have no accessible name, so the climb goes on to the
            // first ancestor that has one, or to the top.
            while (around && around->text(QAccessible::Name).isEmpty())
                around = around->parent();
            if (!around || around->text(QAccessible::Name) != QLatin1String("Role"))
                roles << QStringLiteral("outside the group: ") + chip->objectName();
            if (face->state().checked)
                roles << face->text(QAccessible::Name);
        }
        return roles;
    };
    QCOMPARE(heard(), QStringList{QStringLiteral("CA / Accountant")});
    AccessDialogFixture::chip(d, "roleChip_CUSTOM")->click();
    // The earlier role must no longer be reported as checked.
    QCOMPARE(heard(), QStringList{QStringLiteral("Custom")});
}

void MemberAccessDialogTest::presetIsSavedAfterTheMemberAndOnlyWithAName_data()
{
    QTest::addColumn<QString>("presetName");
    QTest::addColumn<int>("presetStatus");
    // How many times the preset is expected to be posted, apart from the invitation.
    QTest::addColumn<int>("presetCalls");
    QTest::addColumn<QString>("snack");
    QTest::newRow("named") << "Night shift" << 201 << 1 << "Invite sent to n@shop.in.";
    // A name of blanks counts as none: the member is invited and the preset is left out without an
    // error.
    QTest::newRow("blank name") << "   " << 201 << 0 << "Invite sent to n@shop.in.";
    // A failed preset does not undo the invitation, so the message confirms the one and gives the
    // reason for the other.
    QTest::newRow("refused") << "Night shift" << 422 << 1 << "Invite sent to n@shop.in. Name taken";
}

void MemberAccessDialogTest::presetIsSavedAfterTheMemberAndOnlyWithAName()
{
    QFETCH(QString, presetName);
    QFETCH(int, presetStatus);
    QFETCH(int, presetCalls);
    QFETCH(QString, snack);
    AccessDialogFixture f;
    if (presetStatus != 201)
        f.server.onJson("POST", "/team/role-presets", presetStatus, R"({"message":"Name taken"})");
    MemberAccessDialog *d = f.open();
    AccessDialogFixture::setEmail(d, QStringLiteral("n@shop.in"));
    AccessDialogFixture::chip(d, "roleChip_CUSTOM")->click();
    // This billing level is given up by the CA chip below; it must not turn up in the saved
    // preset.
    AccessDialogFixture::pickLevel(d, "billing", 1);
    d->findChild<QCheckBox *>(QStringLiteral("saveAsPresetBox"))->setChecked(true);
    d->findChild<AppTextField *>(QStringLiteral("presetNameField"))->setText(presetName);
    // The box stays ticked, hidden, when a built-in role is chosen afterwards.
    AccessDialogFixture::chip(d, "roleChip_CA")->click();
    // Asks whether the box itself was hidden, which does not depend on its parents being visible.
    QVERIFY(d->findChild<QCheckBox *>(QStringLiteral("saveAsPresetBox"))->isHidden());
    AccessDialogFixture::send(d);
    // The dialog closes even when the preset is refused, because the member has already been
    // invited.
    QTRY_COMPARE(f.session.navigator()->routeCount(), 1);
    const std::vector<RecordedRequest> requests = f.server.requests();
    QCOMPARE(int(requests.size()), 1 + presetCalls);
    // The invitation goes first, so a failed invitation leaves no preset behind.
    QCOMPARE(requests[0].path, QStringLiteral("/team/invite"));
    if (presetCalls)
        QCOMPARE(requests[1].body,
                 R"({"name":"Night shift","permissions":)" + allModules({{"dashboard", "VIEW"}}) + "}");
    // One preset was loaded at the start; a second is there only if it was posted and accepted.
    QCOMPARE(f.controller->presets()->custom.size(), presetStatus == 201 && presetCalls ? 2 : 1);
    // The invitation is confirmed once it is sent, with what became of the preset.
    QVERIFY(f.session.navigator()->snackBar()->isVisible());
    QCOMPARE(f.session.navigator()->snackBar()->text(), snack);
}

void MemberAccessDialogTest::presetNameInUseIsRefusedBeforeAnythingIsSent_data()
{
    QTest::addColumn<QString>("presetName");
    QTest::addColumn<bool>("thenBuiltInRole");
    QTest::newRow("the same name") << "Senior Cashier" << false;
    // Names are compared after trimming and without regard to case.
    QTest::newRow("in other letters, with spaces") << "  senior CASHIER " << false;
    // The ticked box still asks for a preset once the role has hidden it, so the name has to be
    // checked in this case too.
    QTest::newRow("the box ticked, then a built-in role") << "Senior Cashier" << true;
}

// A preset's name is one per store: a name in use is refused before the invitation is sent, so
// the member is not invited with a preset that then fails to save. Said where it is typed, or on
// the form's line once a built-in role hid the field.
void MemberAccessDialogTest::presetNameInUseIsRefusedBeforeAnythingIsSent()
{
    QFETCH(QString, presetName);
    QFETCH(bool, thenBuiltInRole);
    AccessDialogFixture f;
    MemberAccessDialog *d = f.open();
    AccessDialogFixture::setEmail(d, QStringLiteral("n@shop.in"));
    AccessDialogFixture::chip(d, "roleChip_CUSTOM")->click();
    AccessDialogFixture::pickLevel(d, "billing", 1);
    d->findChild<QCheckBox *>(QStringLiteral("saveAsPresetBox"))->setChecked(true);
    auto *name = d->findChild<AppTextField *>(QStringLiteral("presetNameField"));
    name->setText(presetName);
    if (thenBuiltInRole)
        AccessDialogFixture::chip(d, "roleChip_CA")->click();
    AccessDialogFixture::send(d);
    // Quotes the name as it is stored, not as it was typed: "  senior CASHIER " is answered with
    // "Senior Cashier".
    const QString refusal = QStringLiteral("There is already a preset named \"Senior Cashier\". Choose another name.");
    auto *line = d->findChild<QLabel *>(QStringLiteral("memberAccessError"));
    // The field gets the error in every row, even when it is hidden; the form's line repeats it
    // only then.
    QTRY_VERIFY(name->errorText() == refusal);
    QCOMPARE(line->text(), thenBuiltInRole ? refusal : QString());
    QCOMPARE(f.session.navigator()->routeCount(), 2);
    // Neither the invitation nor the preset may have gone out, and the dialog is still open for
    // another name.
    QVERIFY(f.server.requests().empty());
    QCOMPARE(f.controller->presets()->custom.size(), 1);
}

void MemberAccessDialogTest::failedInvitationKeepsTheDialog()
{
    AccessDialogFixture f;
    // Replaces the fixture's successful reply before anything is sent.
    f.server.onJson("POST", "/team/invite", 422, R"({"message":"Already a member of this store."})");
    MemberAccessDialog *d = f.open();
    AccessDialogFixture::setEmail(d, QStringLiteral("n@shop.in"));
    d->findChild<QCheckBox *>(QStringLiteral("saveAsPresetBox"))->setChecked(true);
    AccessDialogFixture::send(d);
    auto *error = d->findChild<QLabel *>(QStringLiteral("memberAccessError"));
    QTRY_COMPARE(error->text(), QStringLiteral("Already a member of this store."));
    // The dialog stays with what was typed, so the user can correct it and send again.
    QCOMPARE(f.session.navigator()->routeCount(), 2);
    QCOMPARE(f.count("POST", "/team/role-presets"), 0);
    QVERIFY(!f.session.navigator()->snackBar()->isVisible());
    // Opened again, the dialog starts without the earlier error.
    f.session.navigator()->pop();
    // The route has to be gone before the dialog is opened anew, or the old one could be taken for
    // it.
    QTRY_COMPARE(f.session.navigator()->routeCount(), 1);
    MemberAccessDialog *again = f.open();
    QVERIFY(again->findChild<QLabel *>(QStringLiteral("memberAccessError"))->text().isEmpty());
}

void MemberAccessDialogTest::emailIsChecked_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("problem");
    // Blanks alone count as an empty field and get the message for a missing address, not the one
    // for a malformed address.
    QTest::newRow("empty") << "   " << "Enter an e-mail address.";
    QTest::newRow("no at") << "asha.shop.in" << "Enter a valid e-mail address.";
    QTest::newRow("two at signs") << "a@b@shop.in" << "Enter a valid e-mail address.";
    QTest::newRow("nothing before") << "@shop.in" << "Enter a valid e-mail address.";
    QTest::newRow("nothing after") << "asha@" << "Enter a valid e-mail address.";
    // Trimming removes blanks at the ends only, so one inside makes the address invalid.
    QTest::newRow("a blank inside") << "asha @shop.in" << "Enter a valid e-mail address.";
}

void MemberAccessDialogTest::emailIsChecked()
{
    QFETCH(QString, email);
    QFETCH(QString, problem);
    AccessDialogFixture f;
    MemberAccessDialog *d = f.open();
    AccessDialogFixture::setEmail(d, email);
    AccessDialogFixture::send(d);
    auto *field = d->findChild<AppTextField *>(QStringLiteral("memberEmailField"));
    QTRY_COMPARE(field->errorText(), problem);
    // The address is checked in the dialog, so the server never hears of a wrong one.
    QCOMPARE(f.server.requestCount(), 0);
    QCOMPARE(f.session.navigator()->routeCount(), 2);
}

void MemberAccessDialogTest::escapeDuringASaveKeepsTheDialog()
{
    AccessDialogFixture f;
    // Holds the reply back until the test opens the gate, which keeps the save in progress for as
    // long as the checks need.
    f.server.on("POST", "/team/invite", [&f](const httplib::Request &, httplib::Response &res) {
        f.gate.wait();
        res.status = 201;
        res.set_content(TeamFixture::member("m9", "n@shop.in"), "application/json");
    });
    MemberAccessDialog *d = f.open();
    AccessDialogFixture::setEmail(d, QStringLiteral("n@shop.in"));
    AccessDialogFixture::send(d);
    // One waiting handler means the request has arrived, so the save is certainly under way when
    // the buttons are checked.
    QTRY_COMPARE(f.gate.waiting(), 1);
    QVERIFY(f.controller->isSaving());
    QVERIFY(!d->findChild<QPushButton *>(QStringLiteral("cancelButton"))->isEnabled());
    QVERIFY(!d->findChild<QPushButton *>(QStringLiteral("saveButton"))->isEnabled());
    // Escape would otherwise close the dialog while its outcome is still unknown.
    QTest::keyClick(d, Qt::Key_Escape);
    QCOMPARE(f.session.navigator()->routeCount(), 2);
    // The handler's thread stays blocked until this call, and so does the dialog's closing.
    f.gate.open();
    QTRY_COMPARE(f.session.navigator()->routeCount(), 1);
    // The list was loaded empty, so this one member was taken from the reply to the invitation.
    QCOMPARE(f.controller->members().size(), 1);
}

// The matrix is taller than a 1280×800 window: the dialog takes the window's height (less the
// route's margins), not a scroll area's stock few hundred pixels, and its buttons stay inside.
void MemberAccessDialogTest::dialogUsesTheWindowsHeight()
{
    TeamSession t("usr_1");
    t.screen->findChild<QPushButton *>(QStringLiteral("inviteButton"))->click();
    MemberAccessDialog *d = nullptr;
    // The assignment inside the condition is repeated on every try, so the pointer is set as soon
    // as the dialog is on top. The extra parentheses mark it as intended.
    QTRY_VERIFY((d = qobject_cast<MemberAccessDialog *>(t.session->navigator()->topContent())));
    QWidget *window = d->window();
    // The size is meaningful only after the layout has run.
    QTRY_VERIFY(d->isVisible() && d->height() > 0);
    // Translated to the window's coordinates, so that it can be compared with the window's own
    // rectangle.
    const QRect inWindow(d->mapTo(window, QPoint(0, 0)), d->size());
    // Multiplied before dividing, as these are whole numbers: a window 800 high asks for at least
    // 600.
    QVERIFY2(inWindow.height() >= window->height() * 3 / 4,
             qPrintable(QStringLiteral("%1 of %2").arg(inWindow.height()).arg(window->height())));
    QVERIFY(window->rect().contains(inWindow));
    auto *save = d->findChild<QPushButton *>(QStringLiteral("saveButton"));
    // The button is measured on its own, because a child can lie outside its parent's rectangle
    // and be cut off.
    QVERIFY(window->rect().contains(QRect(save->mapTo(window, QPoint(0, 0)), save->size())));
}

// As manager@ on the demo back-end: nothing above the manager's own levels can be chosen; a shop
// assistant can be invited and joins the list without a reload.
void MemberAccessDialogTest::managerCannotHandOutMore()
{
    TeamSession t("usr_5");
    t.screen->findChild<QPushButton *>(QStringLiteral("inviteButton"))->click();
    MemberAccessDialog *d = nullptr;
    QTRY_VERIFY((d = qobject_cast<MemberAccessDialog *>(t.session->navigator()->topContent())));
    // CA views reports the manager cannot: the invitation starts on a blank custom map.
    QVERIFY(!AccessDialogFixture::chip(d, "roleChip_CA")->isEnabled());
    // The usual start on CA would offer a role this member may not give.
    QVERIFY(AccessDialogFixture::chip(d, "roleChip_CUSTOM")->isChecked());
    QVERIFY(AccessDialogFixture::chip(d, "roleChip_SHOP_ASSISTANT")->isEnabled());
    QVERIFY(!AccessDialogFixture::chip(d, "presetChip_rp_1")->isEnabled());
    // Both levels above NONE are closed for accounts, while billing below is open up to the
    // highest segment: the limit is set per module.
    SegmentedButton *bank = AccessDialogFixture::levels(d, "accounts");
    QVERIFY(!bank->isSegmentEnabled(2));
    QVERIFY(!bank->isSegmentEnabled(1));
    // A click on a disabled segment must leave the selection at 0; looking disabled is not enough.
    AccessDialogFixture::pickLevel(d, "accounts", 2);
    QCOMPARE(bank->selectedIndex(), 0);
    QVERIFY(AccessDialogFixture::levels(d, "billing")->isSegmentEnabled(2));

    AccessDialogFixture::setEmail(d, QStringLiteral("helper@shop.in"));
    AccessDialogFixture::chip(d, "roleChip_SHOP_ASSISTANT")->click();
    AccessDialogFixture::send(d);
    QTRY_COMPARE(t.session->navigator()->routeCount(), 1);
    // Rows are counted on the team screen behind the dialog, so this also shows that the screen
    // follows the controller.
    QTRY_COMPARE(t.screen->findChildren<MemberRow *>().size(), 7);
    // The new member is added at the end of the list and is pending, not active.
    QCOMPARE(t.controller().members().last().user.email, QStringLiteral("helper@shop.in"));
    QCOMPARE(t.controller().members().last().status, QStringLiteral("PENDING"));
}

TESSALY_TEST(MemberAccessDialogTest)
