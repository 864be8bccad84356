#include "settings_screen_test.h"

#include "features/settings/invoice_theme_card.h"
#include "features/settings/section_card.h"
#include "features/settings/stores_section.h"
#include "settings_fixture.h"
#include "support/accessibility_recorder.h"
#include "support/test_main.h"
#include "ui/layout/store_list_tile.h"
#include "ui/widgets/busy_button.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

// The titles of the cards a person sees, top to bottom.
QStringList visibleSettingsCards(const SettingsScreen *screen)
{
    QList<SectionCard *> cards;
    for (SectionCard *card : screen->findChildren<SectionCard *>()) {
        if (card->isVisibleTo(screen))
            cards.append(card);
    }
    std::sort(cards.begin(), cards.end(), [screen](SectionCard *a, SectionCard *b) {
        return a->mapTo(screen, QPoint()).y() < b->mapTo(screen, QPoint()).y();
    });
    QStringList titles;
    for (SectionCard *card : cards)
        titles.append(card->title());
    return titles;
}

bool shownOn(const SettingsScreen *screen, const QWidget *widget)
{
    return widget && widget->isVisibleTo(screen);
}

} // namespace

// Only managers of the settings see the backup card and may change the store's profile, design
// and numbering; printing stays this computer's for everyone.
void SettingsScreenTest::cardsFollowTheRights_data()
{
    QTest::addColumn<QByteArray>("rights");
    QTest::addColumn<bool>("manages");
    QTest::newRow("manage") << SettingsFixture::manage << true;
    QTest::newRow("view") << SettingsFixture::viewOnly << false;
}

void SettingsScreenTest::cardsFollowTheRights()
{
    QFETCH(QByteArray, rights);
    QFETCH(bool, manages);
    SettingsFixture f(SettingsFixture::ashaStore, rights);
    QStringList expected{"Shop profile", "Invoice design", "Invoice numbering", "Printing", "Units", "Tax groups",
                         "Tax rules", "Data export", "Data backup", "Stores", "Account"};
    if (!manages)
        expected.removeAll(QStringLiteral("Data backup"));
    QCOMPARE(visibleSettingsCards(f.screen), expected);

    for (const char *name : {"saveProfileButton", "uploadLogoButton", "saveThemeButton", "saveNumberingButton"})
        QCOMPARE(shownOn(f.screen, f.button(name)), manages);
    for (const char *name : {"shopNameField", "addressField", "phoneField", "prefixField", "nextNumberField"})
        QCOMPARE(f.field(name)->lineEdit()->isReadOnly(), !manages);
    // The store's values are shown either way.
    QCOMPARE(f.field("shopNameField")->text(), QStringLiteral("Asha's Shop"));
    QCOMPARE(f.field("nextNumberField")->text(), QStringLiteral("7"));
    QCOMPARE(f.find<QCheckBox>("glsSwitch")->isEnabled(), manages);
    for (InvoiceThemeCard *card : f.screen->findChildren<InvoiceThemeCard *>())
        QCOMPARE(card->isEnabled(), manages);
    QVERIFY(f.button("choosePrinterButton")->isEnabled());
    QVERIFY(f.find<QWidget>("colorModeSelector")->isEnabled());
}

void SettingsScreenTest::currentStoreRowSendsNothing()
{
    SettingsFixture f;
    const QList<StoreListTile *> rows = f.find<StoresSection>(QString())->rows();
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows.first()->isSelected());
    QTest::mouseClick(rows.first(), Qt::LeftButton);
    QTest::keyClick(rows.first(), Qt::Key_Return);
    QTest::qWait(50);
    QCOMPARE(f.server.requestCount(), 0);
    QVERIFY(!f.session->organization.isBusy());
}

// While the profile saves, nothing else can start a store operation, and every card says so.
void SettingsScreenTest::sharedBusyHoldsEveryCard()
{
    SettingsFixture f;
    {
        std::lock_guard lock(f.replyMutex);
        f.holdPatch = true;
    }
    // A design chosen but not yet saved, so "Set as default" would otherwise be enabled.
    f.screen->findChildren<InvoiceThemeCard *>().at(7)->click();
    f.button("saveProfileButton")->click();
    QTRY_COMPARE(f.gate.waiting(), 1);
    for (const char *name : {"saveProfileButton", "saveThemeButton", "saveNumberingButton"}) {
        QCOMPARE(f.find<BusyButton>(name)->shownText(), QStringLiteral("Saving..."));
        QVERIFY(!f.button(name)->isEnabled());
    }
    QVERIFY(!f.button("uploadLogoButton")->isEnabled());
    for (StoreListTile *row : f.screen->findChild<StoresSection *>()->rows())
        QVERIFY(!row->isEnabled());
    f.gate.open();
    QTRY_COMPARE(f.snack(), QStringLiteral("Shop profile saved."));
    QCOMPARE(f.patchBodies().size(), 1);
    QCOMPARE(f.find<BusyButton>("saveThemeButton")->shownText(), QStringLiteral("Set as default"));
    QVERIFY(f.button("saveThemeButton")->isEnabled());
    for (StoreListTile *row : f.screen->findChild<StoresSection *>()->rows())
        QVERIFY(row->isEnabled());
}

// A card saved from its focused button: the button reads "Saving..." meanwhile but keeps its name,
// so a screen reader hears no rename, neither of it nor of the other cards' buttons; the focus
// stays on it, and the result is heard once in its own words.
void SettingsScreenTest::savingKeepsTheButtonsNames_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("heard");
    QTest::newRow("profile") << "saveProfileButton" << "Shop profile saved.";
    QTest::newRow("numbering") << "saveNumberingButton" << "Invoice numbering updated.";
}

void SettingsScreenTest::savingKeepsTheButtonsNames()
{
    QFETCH(QString, button);
    QFETCH(QString, heard);
    SettingsFixture f;
    {
        std::lock_guard lock(f.replyMutex);
        f.holdPatch = true;
    }
    f.session->window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.session->window));
    auto *save = f.find<BusyButton>(button);
    save->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(save->hasFocus());
    const QString name = save->accessibleName();
    QStringList names;
    for (const char *card : {"saveProfileButton", "saveThemeButton", "saveNumberingButton"})
        names << f.button(card)->accessibleName();

    AccessibilityRecorder recorder;
    QTest::keyClick(save, Qt::Key_Space);
    QTRY_COMPARE(f.gate.waiting(), 1);
    QCOMPARE(save->shownText(), QStringLiteral("Saving..."));
    QCOMPARE(save->accessibleName(), name);
    f.gate.open();
    QTRY_COMPARE(f.snack(), heard);
    QTRY_VERIFY(save->isEnabled());
    QCoreApplication::processEvents();
    QCOMPARE(save->shownText(), save->text());
    QVERIFY(save->hasFocus());
    QStringList namesAfter;
    for (const char *card : {"saveProfileButton", "saveThemeButton", "saveNumberingButton"})
        namesAfter << f.button(card)->accessibleName();
    QCOMPARE(namesAfter, names);
    for (const HeardEvent &renamed : recorder.events(QAccessible::NameChanged))
        QVERIFY2(!qobject_cast<QPushButton *>(renamed.object.data()), qPrintable(recorder.transcript()));
    QVERIFY2(recorder.spoken() == QStringList{QStringLiteral("shown: ") + heard}, qPrintable(recorder.transcript()));
}

// "Set as default" saved by keyboard has nothing left to send: the focus goes back to the design
// just stored, heard once, then the result; not on to the next card.
void SettingsScreenTest::savedDesignTakesTheFocusBack()
{
    SettingsFixture f;
    f.session->window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.session->window));
    InvoiceThemeCard *chosen = f.screen->findChildren<InvoiceThemeCard *>().at(7);
    // As the back-end keeps it, once stored.
    f.answerPatch(200, QByteArray(SettingsFixture::ashaStore)
                           .replace("modernBlue", InvoiceThemeX::wireName(chosen->invoiceTheme()).toUtf8()));
    chosen->click();
    auto *save = f.find<BusyButton>("saveThemeButton");
    QTRY_VERIFY(save->isEnabled());
    save->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(save->hasFocus());

    AccessibilityRecorder heard;
    QTest::keyClick(save, Qt::Key_Space);
    QTRY_VERIFY(!f.snack().isEmpty());
    QCoreApplication::processEvents();
    QVERIFY(!save->isEnabled());
    QCOMPARE(QApplication::focusWidget(), chosen);
    const QStringList expected{QStringLiteral("focus: ") + chosen->accessibleName(), QStringLiteral("shown: ") + f.snack()};
    QVERIFY2(heard.spoken() == expected, qPrintable(heard.transcript()));
}

// The back-end's refusal stays above the profile's Save and shows in the stores card too, until
// the next save starts.
void SettingsScreenTest::failedSaveShowsInProfileAndStores()
{
    SettingsFixture f;
    f.answerPatch(422, R"({"message":"Shop name is required"})");
    f.type("shopNameField", QStringLiteral("  "));
    f.button("saveProfileButton")->click();
    QLabel *profileError = f.find<QLabel>("profileError");
    QLabel *storesError = f.find<QLabel>("storesError");
    QTRY_VERIFY(shownOn(f.screen, profileError));
    QCOMPARE(profileError->text(), QStringLiteral("Shop name is required"));
    QVERIFY(shownOn(f.screen, storesError));
    QCOMPARE(storesError->text(), QStringLiteral("Shop name is required"));
    QVERIFY(f.snack().isEmpty());
    QCOMPARE(f.field("shopNameField")->text(), QStringLiteral("  "));

    f.answerPatch(200, SettingsFixture::ashaStore);
    f.type("shopNameField", QStringLiteral("Asha's Shop"));
    f.button("saveProfileButton")->click();
    QTRY_COMPARE(f.snack(), QStringLiteral("Shop profile saved."));
    QVERIFY(!shownOn(f.screen, profileError));
    QVERIFY(!shownOn(f.screen, storesError));
}

void SettingsScreenTest::accountCardSignsOutAtOnce()
{
    SettingsFixture f;
    QLabel *who = f.find<QLabel>("signedInAs");
    QVERIFY(shownOn(f.screen, who));
    QCOMPARE(who->text(), QStringLiteral("Signed in as a@shop.in"));
    const int routes = f.session->navigator()->routeCount();
    f.button("signOutButton")->click();
    QTRY_VERIFY(f.session->auth.status() == AuthStatus::Unauthenticated);
    // No question was asked.
    QCOMPARE(f.session->navigator()->routeCount(), routes);
}

TESSALY_TEST(SettingsScreenTest)

// Tab goes down the page as it shows, the lists loaded after the page (units, tax groups, tax
// rules) included: each list is one stop where it stands, not its Delete buttons at the end; each
// card's "Save" says which card it saves.
void SettingsScreenTest::tabGoesFromTopToBottom()
{
    SettingsFixture f(SettingsFixture::ashaStore, SettingsFixture::manage, [](TestServer &server) {
        server.onJson("GET", "/units", 200, R"([{"id":"u1","name":"pcs"},{"id":"u2","name":"kg"}])");
        server.onJson("GET", "/tax-groups", 200, R"([{"id":"g1","name":"Sweets"},{"id":"g2","name":"Gold"}])");
        server.onJson("GET", "/tax-rules", 200,
                      R"([{"id":"r2","scope":"CESS","name":"Cess","cgstPercent":0,"sgstPercent":0,"igstPercent":12},)"
                      R"({"id":"r3","scope":"CESS","name":"Cess on tobacco","cgstPercent":0,"sgstPercent":0,"igstPercent":5}])");
    });
    QCOMPARE(f.button("saveProfileButton")->accessibleName(), QStringLiteral("Save, Shop profile"));
    QCOMPARE(f.button("saveNumberingButton")->accessibleName(), QStringLiteral("Save, Invoice numbering"));
    f.session->window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.session->window));
    // The rows the loads brought are shown by the layouts' next pass.
    QTRY_VERIFY(f.find<QWidget>("taxRuleTile")->isVisible());
    // The logo's upload button is the page's first control.
    QWidget *first = f.button("uploadLogoButton");
    first->setFocus(Qt::TabFocusReason);
    QList<QWidget *> stops{first};
    for (int press = 0; press < 200; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (!now || now == first || !f.screen->isAncestorOf(now))
            break;
        // The page's own scroll area is no control of it.
        if (qobject_cast<QScrollArea *>(now))
            continue;
        stops << now;
    }
    QVERIFY(stops.size() > 10);
    int deletes = 0;
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const int above = stops.at(i - 1)->mapTo(f.screen, QPoint()).y();
        const int here = stops.at(i)->mapTo(f.screen, QPoint()).y();
        // Side by side controls share a line, give or take their own heights.
        QVERIFY2(here >= above - 24,
                 qPrintable(stops.at(i - 1)->objectName() + QStringLiteral(" then ") + stops.at(i)->objectName()
                            + QLatin1Char(' ') + QString::fromLatin1(stops.at(i)->metaObject()->className()) + QLatin1Char(' ')
                            + stops.at(i)->accessibleName() + QLatin1Char(' ')
                            + QString::fromLatin1(stops.at(i)->parentWidget()->metaObject()->className())));
        const QString name = stops.at(i)->objectName();
        deletes += name == QStringLiteral("chipDeleteMark") || name == QStringLiteral("deleteRuleButton");
    }
    // Each list is its current row, then that row's Delete: three lists, three Deletes of six.
    QStringList names;
    for (QWidget *stop : std::as_const(stops))
        names << stop->objectName() + QLatin1Char('/') + stop->accessibleName();
    QVERIFY2(deletes == 3, qPrintable(names.join(QStringLiteral(" | "))));
    QVERIFY(stops.contains(f.find<QWidget>("addUnitButton")));
    QVERIFY(stops.contains(f.find<QWidget>("addTaxRuleButton")));
}
