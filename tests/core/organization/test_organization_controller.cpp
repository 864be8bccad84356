#include "core/api/type_error.h"
#include "store_server.h"
#include "support/test_main.h"

#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(OrganizationStatus)

namespace {

OrganizationInput named(const QString &name)
{
    OrganizationInput input;
    input.name = name;
    return input;
}

} // namespace

class OrganizationControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What loadMine sends and where it ends, by the list, the remembered id and the store read.
    void loadMine_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<int>("listStatus");
        QTest::addColumn<QString>("remembered"); // empty: nothing remembered
        QTest::addColumn<int>("readStatus");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<OrganizationStatus>("status");
        QTest::addColumn<QString>("activeId"); // empty: none
        QTest::addColumn<QString>("error");    // empty: none

        const QString mine = QStringLiteral("GET /organizations/mine");
        const QString me = QStringLiteral("GET /organizations/me");
        QTest::newRow("no store: create-shop, no exchange")
            << QByteArray("[]") << 200 << "" << 200 << QStringList{mine} << OrganizationStatus::None << "" << "";
        QTest::newRow("one store opens, stale remembered id ignored")
            << StoreServer::list({"org_a"}) << 200 << "org_z" << 200
            << QStringList{mine, "POST /auth/select-organization org_a", me} << OrganizationStatus::Ready << "org_a" << "";
        QTest::newRow("three stores, the third remembered")
            << StoreServer::list({"org_a", "org_b", "org_c"}) << 200 << "org_c" << 200
            << QStringList{mine, "POST /auth/select-organization org_c", me} << OrganizationStatus::Ready << "org_c" << "";
        QTest::newRow("three stores, no match: picker after the list alone")
            << StoreServer::list({"org_a", "org_b", "org_c"}) << 200 << "org_z" << 200 << QStringList{mine}
            << OrganizationStatus::NeedsSelection << "" << "";
        QTest::newRow("read 404: picker")
            << StoreServer::list({"org_a"}) << 200 << "" << 404
            << QStringList{mine, "POST /auth/select-organization org_a", me} << OrganizationStatus::NeedsSelection << ""
            << "";
        QTest::newRow("read 500: load failed, not create-shop")
            << StoreServer::list({"org_a"}) << 200 << "" << 500
            << QStringList{mine, "POST /auth/select-organization org_a", me} << OrganizationStatus::LoadFailed << ""
            << "Store could not be read";
        QTest::newRow("list 503 with a message") << QByteArray() << 503 << "" << 200 << QStringList{mine}
                                                 << OrganizationStatus::LoadFailed << "" << "Store list is down";
        QTest::newRow("membership without status: generic text")
            << QByteArray(R"([{"organization":{"id":"org_a","name":"A"},"role":"OWNER","permissions":{}}])") << 200
            << "" << 200 << QStringList{mine} << OrganizationStatus::LoadFailed << ""
            << "Something went wrong. Please try again.";
        QTest::newRow("wrong-typed organization key")
            << QByteArray(R"([{"organization":{"id":"org_a","name":"A","glsEnabled":"yes"},"role":"OWNER",)"
                          R"("status":"ACTIVE","permissions":{}}])")
            << 200 << "" << 200 << QStringList{mine} << OrganizationStatus::LoadFailed << ""
            << "Something went wrong. Please try again.";
    }

    void loadMine()
    {
        QFETCH(QByteArray, list);
        QFETCH(int, listStatus);
        QFETCH(QString, remembered);
        QFETCH(int, readStatus);
        QFETCH(QStringList, calls);
        QFETCH(OrganizationStatus, status);
        QFETCH(QString, activeId);
        QFETCH(QString, error);

        StoreServer s;
        s.listJson = list;
        s.listStatus = listStatus;
        s.readStatus[QStringLiteral("org_a")] = readStatus;
        if (!remembered.isEmpty())
            s.preferences.values[OrganizationController::lastActiveIdKey] = remembered;
        s.signIn();
        auto controller = s.makeController();

        runTask(controller->loadMine());

        QCOMPARE(s.calls(), calls);
        QCOMPARE(controller->status(), status);
        QCOMPARE(controller->organization() ? controller->organization()->id : QString(), activeId);
        QCOMPARE(controller->errorMessage().value_or(QString()), error);
        QVERIFY(!controller->isBusy());
        // The remembered id changes only with a store that opened.
        QCOMPARE(s.preferences.values.value(OrganizationController::lastActiveIdKey),
                 activeId.isEmpty() ? remembered : activeId);
        if (!activeId.isEmpty()) {
            QVERIFY(controller->permissions().canManage(PermissionModule::Billing));
            QCOMPARE(s.auth.accessToken(), QStringLiteral("acc_") + activeId);
        }
    }

    // "Try again" is loadMine once more: it starts from the loading state and can succeed.
    void loadFailedThenTryAgain()
    {
        StoreServer s;
        s.listStatus = 503;
        s.signIn();
        auto controller = s.makeController();
        runTask(controller->loadMine());
        QCOMPARE(controller->status(), OrganizationStatus::LoadFailed);

        s.listStatus = 200;
        s.listJson = StoreServer::list({"org_a", "org_b"});
        QList<OrganizationStatus> seen;
        connect(controller.get(), &OrganizationController::changed, this, [&] { seen.append(controller->status()); });
        runTask(controller->loadMine());
        QCOMPARE(seen.first(), OrganizationStatus::Unknown);
        QCOMPARE(controller->status(), OrganizationStatus::NeedsSelection);
        QVERIFY(!controller->errorMessage());
        QCOMPARE(controller->memberships().size(), 2);
    }

    // The ready notification comes after the remembered id is written, and busy is shown before
    // any request goes out.
    void selectNotifiesBusyFirstAndWritesBeforeReady()
    {
        StoreServer s;
        s.listJson = StoreServer::list({"org_a", "org_b"});
        s.signIn();
        auto controller = s.makeController();
        runTask(controller->loadMine());
        s.server.clearRequests();

        QList<QPair<bool, int>> busyAndRequests;
        QString storedAtReady;
        connect(controller.get(), &OrganizationController::changed, this, [&] {
            busyAndRequests.append({controller->isBusy(), s.server.requestCount()});
            if (controller->status() == OrganizationStatus::Ready)
                storedAtReady = s.preferences.values.value(OrganizationController::lastActiveIdKey);
        });
        runTask(controller->selectOrganization(QStringLiteral("org_b")));
        QCOMPARE(busyAndRequests.first(), qMakePair(true, 0));
        QCOMPARE(storedAtReady, QStringLiteral("org_b"));
        QVERIFY(!controller->isBusy());
        QVERIFY(!controller->isSwitching()); // nothing was ready before: no switch
    }

    // One store operation at a time: while one runs, a second sends nothing and is no success.
    void secondOperationWhileBusySendsNothing()
    {
        StoreServer s;
        s.listJson = StoreServer::list({"org_a", "org_b"});
        s.signIn();
        auto controller = s.makeController();
        runTask(controller->loadMine());
        ServerGate held;
        s.selectGate = &held;
        s.server.clearRequests();

        auto selecting = startTask(controller->selectOrganization(QStringLiteral("org_a")));
        QTRY_COMPARE(held.waiting(), 1);
        const auto created = runTask(controller->createShop(named(QStringLiteral("Other")), QStringLiteral("key-1")));
        QVERIFY(created.value == std::optional(false));
        runTask(controller->selectOrganization(QStringLiteral("org_b")));
        QVERIFY(controller->isBusy());
        held.open();
        QTRY_VERIFY(selecting->finished);
        QCOMPARE(s.calls(), (QStringList{"POST /auth/select-organization org_a", "GET /organizations/me"}));
        QCOMPARE(controller->organization()->id, QStringLiteral("org_a"));
    }

    // Creating: one POST, the event, the fresh list, then the store opens.
    void createShopOpensTheNewStore()
    {
        StoreServer s;
        s.signIn();
        auto controller = s.makeController();
        runTask(controller->loadMine());
        QCOMPARE(controller->status(), OrganizationStatus::None);
        s.listJson = StoreServer::list({"new"});
        s.server.clearRequests();

        const auto created = runTask(controller->createShop(named(QStringLiteral("New Shop")), QStringLiteral("key-1")));
        QVERIFY(created.value == std::optional(true));
        QCOMPARE(controller->status(), OrganizationStatus::Ready);
        QCOMPARE(controller->organization()->id, QStringLiteral("new"));
        QTRY_VERIFY(s.calls().contains(QStringLiteral("POST /collect")));
        QStringList calls = s.calls();
        calls.removeAll(QStringLiteral("POST /collect"));
        QCOMPARE(calls, (QStringList{"POST /organizations", "GET /organizations/mine",
                                     "POST /auth/select-organization new", "GET /organizations/me"}));
    }

    // A store that was created stays reachable when it cannot be opened: it is in the list and
    // the view goes to the picker with the error, never back to the form.
    void createdButActivationFails_data()
    {
        QTest::addColumn<bool>("listFails");
        QTest::newRow("list answers") << false;
        QTest::newRow("list fails too") << true;
    }

    void createdButActivationFails()
    {
        QFETCH(bool, listFails);
        StoreServer s;
        s.signIn();
        auto controller = s.makeController();
        runTask(controller->loadMine());
        s.listJson = StoreServer::list({"new"});
        s.listStatus = listFails ? 500 : 200;
        s.selectStatus[QStringLiteral("new")] = 500;

        const auto created = runTask(controller->createShop(named(QStringLiteral("New Shop")), QStringLiteral("key-1")));
        QVERIFY(created.value == std::optional(true));
        QCOMPARE(controller->status(), OrganizationStatus::NeedsSelection);
        QCOMPARE(controller->errorMessage().value_or(QString()), QStringLiteral("Exchange refused"));
        QVERIFY(!controller->isBusy());
        QCOMPARE(controller->memberships().size(), 1);
        QCOMPARE(controller->memberships().first().organization.id, QStringLiteral("new"));
    }

    void createRefusedKeepsForm()
    {
        StoreServer s;
        s.createStatus = 422;
        s.signIn();
        auto controller = s.makeController();
        runTask(controller->loadMine());
        const auto created = runTask(controller->createShop(named(QStringLiteral("New Shop")), QStringLiteral("key-1")));
        QVERIFY(created.value == std::optional(false));
        QCOMPARE(controller->status(), OrganizationStatus::None);
        QCOMPARE(controller->errorMessage().value_or(QString()), QStringLiteral("GSTIN is not valid"));
    }

    // Only the latest of overlapping list loads sets the memberships, whichever answers last.
    void olderRefreshAnsweringLastIsDropped()
    {
        StoreServer s;
        s.listJson = StoreServer::list({"org_a", "org_b"});
        s.signIn();
        auto controller = s.makeController();
        runTask(controller->loadMine());

        ServerGate older;
        s.listGate = &older;
        auto first = startTask(controller->refreshMyOrganizations());
        QTRY_COMPARE(older.waiting(), 1);
        s.listGate = nullptr;
        s.listJson = StoreServer::list({"org_a", "org_b", "org_c"});
        runTask(controller->refreshMyOrganizations());
        QCOMPARE(controller->memberships().size(), 3);
        s.listJson = StoreServer::list({"org_a"});
        older.open();
        QTRY_VERIFY(first->finished);
        QCOMPARE(controller->memberships().size(), 3);
    }

    void activeRoleComesFromTheList()
    {
        StoreServer s;
        s.listJson = "[" + StoreServer::membership("org_a", "A", "CA") + "]";
        s.signIn();
        auto controller = s.makeController();
        QVERIFY(!controller->activeRole());
        runTask(controller->loadMine());
        QCOMPARE(controller->activeRole(), QStringLiteral("CA"));
    }

    // The record's defaults and the body's rules.
    void organizationDefaults()
    {
        const Organization org = Organization::fromJson(parseJson(R"({"id":"o","name":"N"})"));
        QCOMPARE(org.glsEnabled, false);
        QCOMPARE(org.invoiceTheme, QStringLiteral("classic"));
        QCOMPARE(org.invoicePrefix, QStringLiteral("INV-"));
        QCOMPARE(org.nextInvoiceSequence, qint64(1));
        QVERIFY(!org.logoUrl && !org.address && !org.phone && !org.email && !org.gstin);
    }

    void organizationWrongTypes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("missing name") << QByteArray(R"({"id":"o"})");
        QTest::newRow("numeric id") << QByteArray(R"({"id":5,"name":"N"})");
        QTest::newRow("text sequence") << QByteArray(R"({"id":"o","name":"N","nextInvoiceSequence":"7"})");
        QTest::newRow("decimal sequence") << QByteArray(R"({"id":"o","name":"N","nextInvoiceSequence":7.0})");
        QTest::newRow("text flag") << QByteArray(R"({"id":"o","name":"N","glsEnabled":"true"})");
    }

    void organizationWrongTypes()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(TypeError, Organization::fromJson(parseJson(json)));
    }

    void inputBody_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("prefix"); // "-": none
        QTest::addColumn<qint64>("sequence"); // 0: none
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("empty address out, empty prefix kept")
            << "" << "" << qint64(0) << QByteArray(R"({"name":"Shop","invoicePrefix":""})");
        QTest::newRow("all given") << "Road 1" << "AB/" << qint64(7)
                                   << QByteArray(R"({"name":"Shop","address":"Road 1","invoicePrefix":"AB/","nextInvoiceSequence":7})");
        QTest::newRow("no prefix, no sequence") << "" << "-" << qint64(0) << QByteArray(R"({"name":"Shop"})");
    }

    void inputBody()
    {
        QFETCH(QString, address);
        QFETCH(QString, prefix);
        QFETCH(qint64, sequence);
        QFETCH(QByteArray, body);
        OrganizationInput input = named(QStringLiteral("Shop"));
        input.address = address;
        input.phone = QString();
        if (prefix != QLatin1String("-"))
            input.invoicePrefix = prefix;
        if (sequence)
            input.nextInvoiceSequence = sequence;
        QCOMPARE(serializeJson(input.toJson()), body);
    }
};

TESSALY_GUILESS_TEST(OrganizationControllerTest)
#include "test_organization_controller.moc"
