#include "store_flow_fixture.h"

#include "billing_app.h"
#include "core/analytics/ga4_measurement_protocol_client.h"
#include "core/api/resilient_client_io.h"
#include "ui/layout/app_shell.h"
#include "ui/layout/store_header.h"
#include "ui/layout/titled_page.h"
#include "ui/layout/store_list_tile.h"
#include "core/billing/billing_controller.h"
#include "core/billing/billing_draft_store.h"
#include "core/billing/billing_tabs_controller.h"
#include "core/organization/organization_controller.h"
#include "ui/shell/organization_gate.h"
#include "core/permissions/role_display.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "dev_backend/dev_backend.h"
#include "features/auth/login_screen.h"
#include "features/organization/create_shop_screen.h"
#include "features/marketing/marketing_banner_dialog.h"
#include "features/organization/store_picker_screen.h"
#include "features/search/global_search_delegate.h"
#include "platform/auth/browser_sign_in.h"
#include "platform/ui/navigator.h"
#include "platform/ui/snack_bar.h"
#include "support/accessibility_recorder.h"
#include "support/fake_app_lifecycle.h"
#include "support/fake_connectivity_monitor.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_pdf_print_service.h"
#include "support/in_memory_preferences_store.h"
#include "support/in_memory_secure_store.h"
#include "support/manual_clock.h"
#include "support/recording_link_opener.h"
#include "support/recording_system_actions.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <mutex>
#include <regex>

class StoreFlowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // multi@: the picker, a pick, a switch, sign-out and a new sign-in that reopens the store.
    void pickThenSwitch()
    {
        StoreFlowFixture f;
        f.signIn(QStringLiteral("multi@demo.tessaly.in"));
        QTRY_VERIFY(f.visible<StorePickerScreen>());
        auto *picker = f.visible<StorePickerScreen>();
        QTRY_COMPARE(picker->findChildren<QWidget *>(QStringLiteral("storeTile")).size(), 3);
        QStringList roles;
        QStringList icons;
        for (QWidget *tile : picker->findChildren<QWidget *>(QStringLiteral("storeTile"))) {
            roles.append(tile->findChild<QLabel *>(QStringLiteral("roleLabel"))->text());
            icons.append(tile->findChild<QLabel *>(QStringLiteral("roleIcon"))->property("iconName").toString());
        }
        QCOMPARE(roles, (QStringList{"Owner", "CA / Accountant", "Partner"}));
        QCOMPARE(icons.last(), QStringLiteral("handshake"));

        QTest::mouseClick(picker->findChildren<QWidget *>(QStringLiteral("storeTile")).first(), Qt::LeftButton);
        QTRY_COMPARE(f.homeStoreName(), QStringLiteral("Gupta Medicals"));
        QCOMPARE(f.homeRole(), QStringLiteral("Owner"));
        auto *controllers = &f.app->window();
        QCOMPARE(controllers->findChildren<OrganizationController *>().size(), 1);
        OrganizationController *controller = controllers->findChild<OrganizationController *>();

        f.openSwitcher();
        QVERIFY(f.switcherTile(QStringLiteral("org_2"))->isSelected());
        QTest::mouseClick(f.switcherTile(QStringLiteral("org_3")), Qt::LeftButton);
        QTRY_COMPARE(f.homeStoreName(), QStringLiteral("Iyer & Sons Traders"));
        QCOMPARE(f.homeRole(), QStringLiteral("CA / Accountant"));
        QVERIFY(controller->permissions().canView(PermissionModule::ReportsGst));
        QVERIFY(!controller->permissions().canView(PermissionModule::Billing));
        QCOMPARE(f.preferences.values.value(OrganizationController::lastActiveIdKey), QStringLiteral("org_3"));
        // The token exchanges notified the sign-in state; the gate kept its one controller.
        QCOMPARE(controllers->findChildren<OrganizationController *>().size(), 1);
        QCOMPARE(controllers->findChild<OrganizationController *>(), controller);

        // Sign-out leaves no route; signing in again opens the remembered store by itself.
        f.openSwitcher();
        runTask(f.app->authController().logout());
        QTRY_VERIFY(f.visible<LoginScreen>());
        QCOMPARE(f.app->window().navigator()->routeCount(), 1);
        f.signIn(QStringLiteral("multi@demo.tessaly.in"));
        QTRY_COMPARE(f.homeStoreName(), QStringLiteral("Iyer & Sons Traders"));
        QVERIFY(!f.visible<StorePickerScreen>());
    }

    // Signing in by keyboard, as a screen reader hears it: each digit once, then, as the shell
    // opens, the section it shows, selected in the sidebar, which has the focus as after choosing
    // it there; nothing in between, nothing unnamed. Signing in again after Log out is the same.
    // With several stores, the first store of the picker takes the focus from the sign-in page.
    void signingInByKeyboardIsHeardUpToTheShell_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("landing");
        QTest::newRow("one store: its shell") << QStringLiteral("owner@demo.tessaly.in") << QStringLiteral("Dashboard");
        QTest::newRow("several: the picker") << QStringLiteral("multi@demo.tessaly.in") << QStringLiteral("Gupta Medicals");
    }

    void signingInByKeyboardIsHeardUpToTheShell()
    {
        QFETCH(QString, email);
        QFETCH(QString, landing);
        const bool picker = email.startsWith(QLatin1String("multi@"));
        StoreFlowFixture f;
        f.app->window().resize(1280, 800);
        f.app->window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.app->window()));
        for (int round = 0; round < 2; ++round) {
            QTRY_VERIFY(f.visible<LoginScreen>());
            QTRY_VERIFY(f.visible<AppTextField>(QStringLiteral("emailField"))->lineEdit()->hasFocus());
            QTest::keyClicks(QApplication::focusWidget(), email);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY(f.visible<QLineEdit>(QStringLiteral("codeBox0")) && f.visible<QLineEdit>(QStringLiteral("codeBox0"))->hasFocus());
            QTRY_VERIFY(!f.printedCode(email.toStdString()).empty());
            AccessibilityRecorder heard;
            for (const char digit : f.printedCode(email.toStdString()))
                QTest::keyClicks(QApplication::focusWidget(), QString(QChar::fromLatin1(digit)));
            QWidget *page = nullptr;
            QTRY_VERIFY((page = picker ? static_cast<QWidget *>(f.visible<StorePickerScreen>()) : f.visible<AppShell>()));
            QTRY_VERIFY(QApplication::focusWidget() && page->isAncestorOf(QApplication::focusWidget()));
            QCoreApplication::processEvents();
            QStringList expected;
            for (int digit = 2; digit <= 6; ++digit)
                expected << QStringLiteral("Digit %1 of 6").arg(digit);
            expected << landing;
            QVERIFY2(heard.focusNames() == expected, qPrintable(heard.transcript()));
            QVERIFY2(heard.suspects().isEmpty(), qPrintable(heard.transcript()));
            const HeardEvent landed = heard.focusMoves().last();
            if (!picker) {
                QCOMPARE(landed.role, QAccessible::ListItem);
                QVERIFY(landed.state.selected);
            }
            runTask(f.app->authController().logout());
        }
    }

    // Log out on the Account page, by keyboard: the back-end ends the session, so neither token
    // the app held opens it again, and the sign-in page comes back with no word of a fault.
    void logOutEndsTheSessionOnTheBackEnd()
    {
        StoreFlowFixture f;
        f.signIn(QStringLiteral("owner@demo.tessaly.in"));
        QTRY_VERIFY(f.visible<AppShell>());
        const std::string access = f.app->authController().accessToken().value_or(QString()).toStdString();
        const std::string refresh = f.app->authController().refreshToken().value_or(QString()).toStdString();
        QVERIFY(!access.empty() && !refresh.empty());
        httplib::Client backend("127.0.0.1", f.backend->port());
        const httplib::Headers bearer{{"Authorization", "Bearer " + access}};
        QCOMPARE(backend.Get("/auth/me", bearer)->status, 200);
        f.visible<AppShell>()->select(NavSection::more);
        QTRY_VERIFY(f.visible<QPushButton>(QStringLiteral("logOutButton")));
        QPushButton *logOut = f.visible<QPushButton>(QStringLiteral("logOutButton"));
        logOut->setFocus(Qt::TabFocusReason);
        QTest::keyClick(logOut, Qt::Key_Space);
        QTRY_VERIFY(f.visible<LoginScreen>());
        QVERIFY(!f.visible<QLabel>(QStringLiteral("emailStepError")));
        QTRY_VERIFY(f.secureStore.values.isEmpty());
        QTRY_VERIFY(f.answered("POST /auth/logout -> 204"));
        QCOMPARE(backend.Get("/auth/me", bearer)->status, 401);
        const std::string refreshBody = nlohmann::json{{"refreshToken", refresh}}.dump();
        QCOMPARE(backend.Post("/auth/refresh", refreshBody, "application/json")->status, 401);
    }

    // Log out while the back-end cannot end the session (its logout answers 503): signed out here
    // all the same, told so in a snack bar that is heard, and only the refresh token is kept, in
    // the credential store; the session's tokens still open it. At the next sign-in the back-end
    // is asked again and ends it: neither token opens it any more, nothing is kept, and the new
    // session goes on.
    void logOutTheServerCouldNotEndIsEndedAtTheNextSignIn()
    {
        StoreFlowFixture f({}, devbackend::DevControlRoute::Open);
        f.signIn(QStringLiteral("owner@demo.tessaly.in"));
        QTRY_VERIFY(f.visible<AppShell>());
        const std::string access = f.app->authController().accessToken().value_or(QString()).toStdString();
        const QString refresh = f.app->authController().refreshToken().value_or(QString());
        httplib::Client backend("127.0.0.1", f.backend->port());
        const httplib::Headers bearer{{"Authorization", "Bearer " + access}};
        const nlohmann::json failure{{"failures", nlohmann::json::array({{{"route", "POST /auth/logout"}, {"status", 503}}})}};
        QCOMPARE(backend.Post("/dev/control", failure.dump(), "application/json")->status, 200);

        f.visible<AppShell>()->select(NavSection::more);
        QTRY_VERIFY(f.visible<QPushButton>(QStringLiteral("logOutButton")));
        QPushButton *logOut = f.visible<QPushButton>(QStringLiteral("logOutButton"));
        logOut->setFocus(Qt::TabFocusReason);
        AccessibilityRecorder heard;
        QTest::keyClick(logOut, Qt::Key_Space);
        QTRY_VERIFY(f.visible<LoginScreen>());
        QTRY_VERIFY(f.answered("POST /auth/logout -> 503"));
        SnackBar *snackBar = f.app->window().navigator()->snackBar();
        QTRY_VERIFY(snackBar->isVisible());
        QCOMPARE(snackBar->text(), AuthController::signOutPendingText);
        QTRY_VERIFY2(heard.spoken().contains(QStringLiteral("shown: ") + AuthController::signOutPendingText),
                     qPrintable(heard.transcript()));
        const QString kept = QStringLiteral(R"(["%1"])").arg(refresh);
        QTRY_COMPARE(f.secureStore.values, (QMap<QString, QString>{{PendingSignOuts::storeKey, kept}}));
        QCOMPARE(backend.Get("/auth/me", bearer)->status, 200);

        f.signIn(QStringLiteral("owner@demo.tessaly.in"));
        QTRY_VERIFY(f.answered("POST /auth/logout -> 204"));
        QTRY_VERIFY(!f.secureStore.values.contains(PendingSignOuts::storeKey));
        QCOMPARE(backend.Get("/auth/me", bearer)->status, 401);
        const std::string refreshBody = nlohmann::json{{"refreshToken", refresh.toStdString()}}.dump();
        QCOMPARE(backend.Post("/auth/refresh", refreshBody, "application/json")->status, 401);
        const std::string current = f.app->authController().accessToken().value_or(QString()).toStdString();
        QCOMPARE(backend.Get("/auth/me", httplib::Headers{{"Authorization", "Bearer " + current}})->status, 200);
        QCOMPARE(f.app->authController().status(), AuthStatus::Authenticated);
    }

    // The back-end forgets every session (it restarted) while a bill is being completed: the
    // sign-in page says why and that the bill is kept; its draft is under its user and store,
    // never "unknown"; signed in again, the tab brings it back, and once the bill is made the
    // draft is gone.
    void sessionEndedMidBillKeepsItsDraft()
    {
        StoreFlowFixture f;
        f.signIn(QStringLiteral("owner@demo.tessaly.in"));
        QTRY_VERIFY(f.visible<AppShell>());
        const QString owner = f.app->authController().accountId() + QLatin1Char('.');
        QVERIFY(owner.size() > 1);

        BillingController *bill = f.openBilling(QStringLiteral("newBillButton"));
        QVERIFY(bill);
        QVERIFY(!runTask(bill->addProductByBarcode(QStringLiteral("8904043901015"))).failed());
        QCOMPARE(bill->items().size(), 1);
        f.clock.advance(500);
        // The preview the edit asked for has come back: the next request is the bill's own.
        QTRY_VERIFY(bill->preview() && !bill->isPreviewLoading());
        QCOMPARE(f.draftKeys().size(), 1);
        QVERIFY2(f.draftKeys().first().startsWith(BillingDraftStore::draftPrefix + owner), qPrintable(f.draftKeys().first()));

        {
            const std::unique_lock accounts = f.backend->lockAccounts();
            f.backend->store().accessTokens.clear();
            f.backend->store().refreshTokens.clear();
        }
        auto saved = startTask(bill->submit());
        QTRY_VERIFY(saved->finished);
        QTRY_VERIFY(f.visible<LoginScreen>());
        QLabel *why = f.visible<QLabel>(QStringLiteral("emailStepError"));
        QVERIFY(why);
        QCOMPARE(why->text(), AuthController::sessionEndedDraftKeptText);
        const QStringList kept = f.draftKeys();
        QCOMPARE(kept.size(), 1);
        QVERIFY2(kept.first().startsWith(BillingDraftStore::draftPrefix + owner), qPrintable(kept.first()));

        f.signIn(QStringLiteral("owner@demo.tessaly.in"));
        QTRY_VERIFY(f.visible<AppShell>());
        // The bills list offers the draft, whose tab brings the bill back.
        bill = f.openBilling(QStringLiteral("openDraftsButton"));
        QVERIFY(bill);
        QTRY_COMPARE(bill->items().size(), 1);
        const auto made = runTask(bill->submit());
        QVERIFY2(!made.failed() && made.value->has_value(), qPrintable(bill->error().value_or(made.errorText())));
        QCOMPARE(f.draftKeys(), QStringList());
    }

    // new@ has no store: the form says what is wrong with a bad GSTIN under its field and sends
    // nothing, then a valid shop opens.
    void newUserCreatesAShop()
    {
        StoreFlowFixture f;
        f.signIn(QStringLiteral("new@demo.tessaly.in"));
        QTRY_VERIFY(f.visible<CreateShopScreen>());
        auto *form = f.visible<CreateShopScreen>();
        form->findChild<QLineEdit *>(QStringLiteral("shopNameField"))->setText(QStringLiteral("Corner Shop"));
        form->findChild<QLineEdit *>(QStringLiteral("gstinField"))->setText(QStringLiteral("27ABC"));
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("createShopButton")), Qt::LeftButton);
        QCOMPARE(form->findChild<AppTextField *>(QStringLiteral("gstinField"))->errorText(),
                 QStringLiteral("GSTIN must have 15 characters; this one has 5."));
        QVERIFY(!form->findChild<QLabel *>(QStringLiteral("createShopError"))->isVisible());

        form->findChild<QLineEdit *>(QStringLiteral("gstinField"))->setText(QStringLiteral("27ABCDE1234F1Z0"));
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("createShopButton")), Qt::LeftButton);
        QTRY_COMPARE(f.homeStoreName(), QStringLiteral("Corner Shop"));
        QCOMPARE(f.homeRole(), QStringLiteral("Owner"));
    }

    // owner@: the shell on the dashboard, the banner 800 ms after it shows, and a search whose
    // product hit opens the "Products" page.
    void shellBannerAndSearch()
    {
        StoreFlowFixture f;
        f.signIn(QStringLiteral("owner@demo.tessaly.in"));
        QTRY_VERIFY(f.visible<AppShell>());
        AppShell *shell = f.visible<AppShell>();
        QCOMPARE(shell->selected(), NavSection::dashboard);
        Navigator *navigator = f.app->window().navigator();
        f.clock.advance(799);
        QTest::qWait(0);
        QCOMPARE(navigator->routeCount(), 1);
        f.clock.advance(1);
        QTRY_VERIFY(qobject_cast<MarketingBannerDialog *>(navigator->topContent()));
        // The impression is posted after the dialog shows, so its arrival is awaited.
        const auto impressions = [&f] {
            const std::unique_lock accounts = f.backend->lockAccounts();
            return f.backend->store().bannerImpressions;
        };
        QTRY_COMPARE(impressions(), 1);
        navigator->clearRoutes();

        f.visible<QToolButton>(QStringLiteral("shellSearch"))->click();
        auto *search = qobject_cast<GlobalSearchDelegate *>(navigator->topContent());
        QVERIFY(search);
        QTest::keyClicks(search->findChild<QLineEdit *>(QStringLiteral("searchField")), QStringLiteral("salt"));
        f.clock.advance(GlobalSearchDelegate::kDebounceMs);
        QTRY_COMPARE(search->bodyState(), GlobalSearchDelegate::BodyState::Results);
        QPushButton *hit = search->findChild<QPushButton *>(QStringLiteral("searchHit"));
        QCOMPARE(hit->accessibleName(), QStringLiteral("Tata Salt 1kg"));
        hit->click();
        QTRY_VERIFY(qobject_cast<TitledPage *>(navigator->topContent()));
        QCOMPARE(qobject_cast<TitledPage *>(navigator->topContent())->title(), QStringLiteral("Products"));
        QCOMPARE(navigator->routeCount(), 2);
    }

    // A store that cannot be read: the switch returns to the former store with a snack bar.
    void failedSwitchReturnsToFormerStore()
    {
        StoreFlowFixture f("org_3");
        f.preferences.values[OrganizationController::lastActiveIdKey] = QStringLiteral("org_2");
        f.signIn(QStringLiteral("multi@demo.tessaly.in"));
        QTRY_COMPARE(f.homeStoreName(), QStringLiteral("Gupta Medicals"));
        QWidget *home = f.visible<AppShell>();

        f.openSwitcher();
        QTest::mouseClick(f.switcherTile(QStringLiteral("org_3")), Qt::LeftButton);
        SnackBar *snackBar = f.app->window().navigator()->snackBar();
        QTRY_VERIFY(snackBar->isVisible());
        QCOMPARE(snackBar->text(), QStringLiteral("This store could not be loaded. Please try again."));
        QCOMPARE(f.visible<AppShell>(), home);
        QCOMPARE(f.homeStoreName(), QStringLiteral("Gupta Medicals"));
        QCOMPARE(f.preferences.values.value(OrganizationController::lastActiveIdKey), QStringLiteral("org_2"));
    }
};

TESSALY_TEST(StoreFlowTest)
#include "test_store_flow.moc"
