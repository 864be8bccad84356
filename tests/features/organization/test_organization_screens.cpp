/*
 * Drives the create-shop form, the store picker and the store switcher as real widgets against a
 * scripted server, then checks what was shown, what was requested and where the navigator ended
 * up. The fixture signs in, loads the controller's stores, puts a home widget inside the
 * controller's scope and clears the request log, so a test sees only its own traffic. A test sets
 * the server's replies before the action that asks for them; a gate held on a reply stops the flow
 * midway so that the busy state can be inspected. Requests are answered asynchronously, so their
 * outcomes are awaited with the QTRY macros.
 */
#include "../../core/organization/store_server.h"
#include "ui/layout/store_list_tile.h"
#include "ui/layout/store_switcher_sheet.h"
#include "ui/shell/organization_scope.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "features/organization/create_shop_screen.h"
#include "features/organization/organization_pages.h"
#include "features/organization/store_picker_screen.h"
#include "platform/ui/main_window.h"
#include "platform/ui/navigator.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// A loaded controller in a window whose home is inside its scope.
struct OrganizationScreensFixture {
    // Members are destroyed in reverse order: the window goes before the controller its scope
    // refers to, and the controller before the server it talks to. The window also takes its clock
    // from here, so this member has to stay first.
    StoreServer s;
    AppTheme theme = AppTheme::light();
    std::unique_ptr<OrganizationController> controller;
    MainWindow window{s.clock};
    QLabel *home = new QLabel(QStringLiteral("home"));

    // By default the server lists no stores. A remembered id is stored as the last active one,
    // which is how a test starts with a store already open.
    explicit OrganizationScreensFixture(const QByteArray &list = "[]", const QString &remembered = QString())
    {
        // The list and the remembered id are set before the controller is made, so that its first
        // load already sees them.
        s.listJson = list;
        if (!remembered.isEmpty())
            s.preferences.values[OrganizationController::lastActiveIdKey] = remembered;
        s.signIn();
        controller = s.makeController();
        runTask(controller->loadMine());
        window.navigator()->setHome(new OrganizationScope(*controller, home));
        window.resize(800, 700);
        window.show();
        // Drops the requests made by signing in and loading. Later checks rely on this, for
        // example the count of 0 after a rejected form.
        s.server.clearRequests();
    }

    // Opens the create-shop page over the home; the returned screen is in its route.
    CreateShopScreen *pushCreateShop()
    {
        (void)openCreateShopScreen(home);
        // The lookup follows the call without any waiting, so it relies on the page being pushed
        // by the time openCreateShopScreen returns.
        return window.navigator()->topContent()->findChild<CreateShopScreen *>();
    }

    // Compares the whole call text, so other POSTs, such as the one that selects a store, are not
    // counted. Each comparison adds 1 or 0.
    int posts() const
    {
        int n = 0;
        for (const QString &call : s.calls())
            n += call == QLatin1String("POST /organizations");
        return n;
    }

    Navigator *navigator() const { return window.navigator(); }
};

// Finds a descendant by type and object name and aborts the run when there is none, so callers use
// the result unchecked. A test that expects a widget to be absent has to call findChild itself.
template <typename T>
T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

void fill(QWidget *screen, const char *name, const QString &text)
{
    // Set, not typed: the test's key events carry ASCII only.
    child<QLineEdit>(screen, name)->setText(text);
}

} // namespace

// Each test builds its own fixture, so no state passes from one test or table row to the next. A
// slot ending in _data supplies the rows for the slot it is named after.
class OrganizationScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each bad entry shows its message under its field and nothing is sent.
    void createShopValidation_data()
    {
        // The rows below stream their values in this order, and QFETCH looks them up by these
        // names and types.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<QString>("errorField"); // the field that shows the message
        QTest::addColumn<QString>("message");

        QTest::newRow("three spaces") << "   " << "" << "" << "" << "shopNameField" << "Enter your shop name";
        QTest::newRow("11-character prefix") << "Shop" << "ABCDEFGHIJK" << "" << "" << "prefixField"
                                             << "Keep it to 10 characters or fewer";
        QTest::newRow("space in the prefix") << "Shop" << "AB C" << "" << "" << "prefixField"
                                             << "Letters, numbers, \"-\" and \"/\" only";
        QTest::newRow("underscore in the prefix") << "Shop" << "AB_" << "" << "" << "prefixField"
                                                  << "Letters, numbers, \"-\" and \"/\" only";
        // The prefix is exactly at its own limit of 10, so only the combined length fails: 10 + 7
        // = 17, one more than 16. The message goes to the number, not to the prefix.
        QTest::newRow("17-character number") << "Shop" << "ABCDEFGHIJ" << "1234567" << "" << "startingNumberField"
                                             << "ABCDEFGHIJ1234567 has 17 characters; an invoice number can have at most 16";
        // With no prefix typed the default INV- still counts: 4 characters and 13 digits make 17.
        QTest::newRow("default prefix, 13 digits") << "Shop" << "" << "1000000000000" << "" << "startingNumberField"
                                                   << "INV-1000000000000 has 17 characters; an invoice number can have at most 16";
        QTest::newRow("0") << "Shop" << "" << "0" << "" << "startingNumberField" << "Enter a whole number, 1 or higher";
        QTest::newRow("abc") << "Shop" << "" << "abc" << "" << "startingNumberField" << "Enter a whole number, 1 or higher";
        // This is more than 9223372036854775807, the largest signed 64-bit value. It would be too
        // long for an invoice number as well, so the row also fixes which of the two messages
        // wins.
        QTest::newRow("past 64 bits") << "Shop" << "" << "99999999999999999999" << "" << "startingNumberField"
                                      << "Enter a whole number, 1 or higher";
        // QChar::isDigit accepts these characters, so a check built on it alone would let them
        // through.
        QTest::newRow("full-width digits") << "Shop" << "" << QString::fromUtf8("１２") << "" << "startingNumberField"
                                          << "Enter a whole number, 1 or higher";
        QTest::newRow("GSTIN of state 99") << "Shop" << "" << "" << "99AAPFU0939F1ZK" << "gstinField"
                                           << "GSTIN starts with 99, which is not a GST state or territory code.";
        // The same first fourteen characters ending in 0 are sent by createShopBody, so only the
        // last character is wrong here.
        QTest::newRow("GSTIN with a wrong last character")
            << "Shop" << "" << "" << "27ABCDE1234F1Z5" << "gstinField"
            << "GSTIN check character (the last) does not match the rest: look for a typing mistake.";
        // Qt's own number conversion reads +5 as 5, so the sign has to be refused separately.
        QTest::newRow("a sign") << "Shop" << "" << "+5" << "" << "startingNumberField" << "Enter a whole number, 1 or higher";
    }

    void createShopValidation()
    {
        QFETCH(QString, name);
        QFETCH(QString, prefix);
        QFETCH(QString, number);
        QFETCH(QString, gstin);
        QFETCH(QString, errorField);
        QFETCH(QString, message);

        OrganizationScreensFixture f;
        CreateShopScreen *screen = f.pushCreateShop();
        fill(screen, "shopNameField", name);
        fill(screen, "prefixField", prefix);
        fill(screen, "startingNumberField", number);
        fill(screen, "gstinField", gstin);
        // Validation happens within the click: the message is compared straight afterwards,
        // without waiting.
        QTest::mouseClick(child<QPushButton>(screen, "createShopButton"), Qt::LeftButton);

        QCOMPARE(screen->findChild<AppTextField *>(errorField)->errorText(), message);
        // At 1280×800 the page scrolls, and every field keeps the room its message line asks for.
        f.window.resize(1280, 800);
        // A resize is settled by the layout through the event loop, so each height is retried. The
        // object name in the failure text tells which field was squeezed.
        for (AppTextField *field : screen->findChildren<AppTextField *>())
            QTRY_VERIFY2(field->height() >= field->sizeHint().height(), qPrintable(field->objectName()));
        // The other fields show no error.
        for (AppTextField *other : screen->findChildren<AppTextField *>()) {
            if (other->objectName() != errorField)
                QVERIFY2(!other->hasError(), qPrintable(other->objectName()));
        }
        QCOMPARE(f.s.server.requestCount(), 0);
        QVERIFY(!f.controller->isBusy());
    }

    // What the form sends: trimmed texts, empty ones and an empty prefix or number left out.
    void createShopBody_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("name only") << " Corner Shop " << "" << "" << "" << "" << QByteArray(R"({"name":"Corner Shop"})");
        // The phone loses its outer blanks but keeps the inner one, the GSTIN is trimmed and put
        // in capitals, and the sequence goes out as a JSON number, not a string.
        QTest::newRow("everything") << "Shop" << " 98765 43210 " << " 27abcde1234f1z0" << "AB/" << "42"
                                    << QByteArray(R"({"name":"Shop","phone":"98765 43210","gstin":"27ABCDE1234F1Z0",)"
                                                  R"("invoicePrefix":"AB/","nextInvoiceSequence":42})");
        // "INV-" and twelve digits fill the sixteen characters an invoice number may have.
        QTest::newRow("largest number") << "Shop" << "" << "" << "" << "999999999999"
                                        << QByteArray(R"({"name":"Shop","nextInvoiceSequence":999999999999})");
    }

    void createShopBody()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, gstin);
        QFETCH(QString, prefix);
        QFETCH(QString, number);
        QFETCH(QByteArray, body);

        OrganizationScreensFixture f;
        // Refusing the creation keeps the form open, so one run can check both the body sent and
        // that the texts survive.
        f.s.createStatus = 422;
        CreateShopScreen *screen = f.pushCreateShop();
        fill(screen, "shopNameField", name);
        fill(screen, "phoneField", phone);
        fill(screen, "gstinField", gstin);
        fill(screen, "prefixField", prefix);
        fill(screen, "startingNumberField", number);
        QTest::mouseClick(child<QPushButton>(screen, "createShopButton"), Qt::LeftButton);
        // The request has to have arrived before lastRequest() can be read.
        QTRY_COMPARE(f.posts(), 1);
        // Compared byte for byte, so the order of the keys counts as well as their values.
        QCOMPARE(f.s.server.lastRequest().body, body);
        // The back-end's refusal is shown on the form, which stays with every text.
        QTRY_VERIFY(child<QLabel>(screen, "createShopError")->isVisible());
        QCOMPARE(child<QLabel>(screen, "createShopError")->text(), QStringLiteral("GSTIN is not valid"));
        QCOMPARE(child<QLineEdit>(screen, "prefixField")->text(), prefix);
        QVERIFY(child<QPushButton>(screen, "createShopButton")->isEnabled());
        QCOMPARE(f.navigator()->topContent()->findChild<CreateShopScreen *>(), screen);
    }

    // The done action twice in a row: one store. The page cannot be left while creating, and
    // closes once the store exists.
    void doneTwiceCreatesOnce()
    {
        OrganizationScreensFixture f;
        // The fixture has already loaded an empty list; this is what the server answers once the
        // store exists.
        f.s.listJson = StoreServer::list({"new"});
        ServerGate held;
        // Holds the reply to the selection that follows the creation, so the form can be examined
        // while it is still busy.
        f.s.selectGate = &held;
        CreateShopScreen *screen = f.pushCreateShop();
        fill(screen, "shopNameField", QStringLiteral("New Shop"));
        QLineEdit *number = child<QLineEdit>(screen, "startingNumberField");
        // Two Return keys and a click make three attempts to submit, of which only the first may
        // reach the server.
        QTest::keyClick(number, Qt::Key_Return);
        QTest::keyClick(number, Qt::Key_Return);
        QTest::mouseClick(child<QPushButton>(screen, "createShopButton"), Qt::LeftButton);
        QTRY_COMPARE(held.waiting(), 1);
        QVERIFY(!child<QPushButton>(screen, "createShopButton")->isEnabled());
        QVERIFY(!child<QToolButton>(screen, "closeButton")->isEnabled());
        QTest::keyClick(number, Qt::Key_Escape);
        // The two routes are the home and the create page, so Escape changed nothing.
        QCOMPARE(f.navigator()->routeCount(), 2);

        held.open();
        QTRY_COMPARE(f.navigator()->routeCount(), 1);
        // Counted after the flow has ended, so that a second creation sent during the wait would
        // show up as 2.
        QCOMPARE(f.posts(), 1);
        QCOMPARE(f.controller->status(), OrganizationStatus::Ready);
    }

    // Created but not opened: the page still closes (a second submit would make a second
    // store) and the store is listed for the picker, with the error.
    void createdButNotOpenedClosesThePage()
    {
        OrganizationScreensFixture f;
        f.s.listJson = StoreServer::list({"new"});
        // Only selecting the store "new" fails; the creation itself keeps its normal reply.
        f.s.selectStatus[QStringLiteral("new")] = 500;
        CreateShopScreen *screen = f.pushCreateShop();
        fill(screen, "shopNameField", QStringLiteral("New Shop"));
        QTest::mouseClick(child<QPushButton>(screen, "createShopButton"), Qt::LeftButton);
        QTRY_COMPARE(f.navigator()->routeCount(), 1);
        QCOMPARE(f.controller->status(), OrganizationStatus::NeedsSelection);
        QCOMPARE(f.controller->errorMessage(), QStringLiteral("Exchange refused"));
        QCOMPARE(f.controller->memberships().first().organization.id, QStringLiteral("new"));
        QCOMPARE(f.posts(), 1);
    }

    // Escape and the close control leave a pushed page; the gate's own screen has neither.
    void leavingThePage()
    {
        OrganizationScreensFixture f;
        CreateShopScreen *screen = f.pushCreateShop();
        QCOMPARE(f.navigator()->routeCount(), 2);
        // Focus belongs to the active window, so activation is awaited before the key is sent.
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QTest::keyClick(child<QLineEdit>(screen, "shopNameField"), Qt::Key_Escape);
        QTRY_COMPARE(f.navigator()->routeCount(), 1);

        // The first screen left with its route, so the close button is tried on a newly pushed
        // one.
        screen = f.pushCreateShop();
        QTest::mouseClick(child<QToolButton>(screen, "closeButton"), Qt::LeftButton);
        QTRY_COMPARE(f.navigator()->routeCount(), 1);

        // Built directly, without a route: in the gate there is no page underneath to return to.
        // The plain findChild below is deliberate, as child() would abort on the missing button.
        CreateShopScreen own(*f.controller, CreateShopScreen::Placement::Gate, f.theme);
        QVERIFY(!own.findChild<QToolButton *>(QStringLiteral("closeButton")));
    }

    // While a selection runs, no tile and not the create button react.
    void pickerIgnoresTapsWhileBusy()
    {
        // Several stores and no remembered id leave none open, so a tap on a tile starts a
        // selection.
        OrganizationScreensFixture f(StoreServer::list({"org_a", "org_b", "org_c"}));
        StorePickerScreen picker(*f.controller, f.theme);
        picker.resize(500, 700);
        picker.show();
        const QList<QWidget *> tiles = picker.findChildren<QWidget *>(QStringLiteral("storeTile"));
        QCOMPARE(tiles.size(), 3);
        ServerGate held;
        f.s.selectGate = &held;
        QTest::mouseClick(tiles[1], Qt::LeftButton);
        QTRY_COMPARE(held.waiting(), 1);

        // The rows were rebuilt for the busy state.
        QTRY_COMPARE(picker.findChildren<QWidget *>(QStringLiteral("storeTile")).size(), 3);
        // Looked up again because the pointers in tiles belong to the rows from before the
        // rebuild.
        QTest::mouseClick(picker.findChildren<QWidget *>(QStringLiteral("storeTile"))[2], Qt::LeftButton);
        QVERIFY(!child<QPushButton>(&picker, "createStoreButton")->isEnabled());
        held.open();
        QTRY_VERIFY(!f.controller->isBusy());
        // The exact list shows that the tap on the third tile sent nothing: one selection of
        // org_b, then one load of that store.
        QCOMPARE(f.s.calls(), (QStringList{"POST /auth/select-organization org_b", "GET /organizations/me"}));
        QCOMPARE(f.controller->organization()->id, QStringLiteral("org_b"));
    }

    // The store rows are buttons named by their store: Down and Up walk them, Enter picks one.
    void pickerRowsAreWalkedWithTheArrows()
    {
        OrganizationScreensFixture f(StoreServer::list({"org_a", "org_b", "org_c"}));
        StorePickerScreen picker(*f.controller, f.theme);
        picker.resize(500, 700);
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        const QList<QWidget *> tiles = picker.findChildren<QWidget *>(QStringLiteral("storeTile"));
        QCOMPARE(tiles.size(), 3);
        for (QWidget *tile : tiles)
            QVERIFY(qobject_cast<QAbstractButton *>(tile));
        QCOMPARE(tiles[1]->accessibleName(), QStringLiteral("Store org_b"));
        tiles[0]->setFocus();
        QTest::keyClick(tiles[0], Qt::Key_Down);
        // Sent to whichever widget has the focus now. If the first Down had not moved it, this one
        // would reach only the second tile and the check on the third would fail.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), tiles[2]);
        QTest::keyClick(tiles[2], Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), tiles[1]);
        QTest::keyClick(tiles[1], Qt::Key_Return);
        // Being idle is not enough, as the controller is also idle before the selection starts; it
        // must have an organization too.
        QTRY_VERIFY(!f.controller->isBusy() && f.controller->organization());
        QCOMPARE(f.controller->organization()->id, QStringLiteral("org_b"));
    }

    // The switcher lists the stores with the active one ticked; tapping it only closes the
    // sheet, and a store without a name shows "?".
    void switcherActiveStoreSendsNothing()
    {
        // Put together by hand because list() is given ids only, and the second store needs an
        // empty name.
        const QByteArray list = "[" + StoreServer::membership("org_a", "Apex") + "," + StoreServer::membership("org_b", "")
                                + "]";
        OrganizationScreensFixture f(list, QStringLiteral("org_a"));
        QCOMPARE(f.controller->status(), OrganizationStatus::Ready);
        QSignalSpy refreshed(f.controller.get(), &OrganizationController::changed);
        auto closed = startTask(showStoreSwitcherSheet(f.home, [](const QWidget *) {}, f.theme));
        // The refresh is awaited before the tiles are collected, so that the pointers below are
        // those of the refreshed rows.
        QTRY_COMPARE(refreshed.count(), 1);
        QTRY_COMPARE(f.window.findChildren<StoreListTile *>().size(), 2);
        StoreListTile *active = nullptr;
        StoreListTile *unnamed = nullptr;
        // Tiles are told apart by id, so their order does not matter; with two of them, the one
        // that is not org_a is the unnamed store.
        for (StoreListTile *tile : f.window.findChildren<StoreListTile *>()) {
            if (tile->membership().organization.id == QLatin1String("org_a"))
                active = tile;
            else
                unnamed = tile;
        }
        QVERIFY(active->isSelected() && !unnamed->isSelected());
        QVERIFY(active->findChild<QLabel *>(QStringLiteral("selectedMark")));
        QCOMPARE(unnamed->findChild<QLabel *>(QStringLiteral("avatar"))->accessibleName(), QStringLiteral("?"));

        QTest::mouseClick(active, Qt::LeftButton);
        QTRY_VERIFY(closed->finished);
        QCOMPARE(f.navigator()->routeCount(), 1);
        // The one request is the refresh made by opening the sheet; the tap added no selection.
        QCOMPARE(f.s.calls(), QStringList{"GET /organizations/mine"});
        QVERIFY(!f.controller->isBusy());
    }

    // The sheet shows the list it had, then the refreshed one.
    void switcherShowsFormerListThenFresh()
    {
        OrganizationScreensFixture f(StoreServer::list({"org_a", "org_b"}), QStringLiteral("org_a"));
        ServerGate held;
        // Holding the list reply splits the test in two: the former two stores while it waits,
        // three once it is let go.
        f.s.listGate = &held;
        f.s.listJson = StoreServer::list({"org_a", "org_b", "org_c"});
        // The callback writes to this local by reference, so the test waits for the sheet to
        // finish before it returns.
        bool createOpened = false;
        auto closed = startTask(showStoreSwitcherSheet(f.home, [&](const QWidget *) { createOpened = true; }, f.theme));
        QTRY_COMPARE(held.waiting(), 1);
        QCOMPARE(f.window.findChildren<StoreListTile *>().size(), 2);
        held.open();
        QTRY_COMPARE(f.window.findChildren<StoreListTile *>().size(), 3);

        // "Create a new store" closes the sheet, then opens the page.
        QTest::mouseClick(f.window.findChild<QPushButton *>(QStringLiteral("createStoreButton")), Qt::LeftButton);
        QTRY_VERIFY(closed->finished);
        // Checked without waiting: the callback must have run by the time the sheet's task is
        // finished.
        QVERIFY(createOpened);
    }
};

TESSALY_TEST(OrganizationScreensTest)
#include "test_organization_screens.moc"
