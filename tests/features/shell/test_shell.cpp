#include "ui/layout/app_bottom_nav.h"
#include "ui/layout/app_drawer.h"
#include "ui/layout/app_sidebar.h"
#include "ui/layout/nav_icon_button.h"
#include "ui/layout/nav_list.h"
#include "ui/layout/nav_list_item.h"
#include "ui/layout/store_header.h"
#include "ui/layout/store_list_tile.h"
#include "features/accounts/accounts_overview_screen.h"
#include "features/accounts/bank_accounts_screen.h"
#include "features/accounts/cash_accounts_screen.h"
#include "features/accounts/cheque_accounts_screen.h"
#include "features/accounts/summary_tile.h"
#include "features/accounts/transfer_fund_screen.h"
#include "features/barcodes/barcode_section_screen.h"
#include "features/billing/bills_list_screen.h"
#include "features/challans/delivery_challans_screen.h"
#include "features/categories/categories_screen.h"
#include "features/customers/customers_screen.h"
#include "features/dashboard/dashboard_screen.h"
#include "features/expenses/expenses_screen.h"
#include "features/invoices/invoices_screen.h"
#include "features/party_payments/payments_in_screen.h"
#include "features/party_payments/payments_out_screen.h"
#include "features/suppliers/suppliers_screen.h"
#include "features/settings/settings_screen.h"
#include "features/team/team_screen.h"
#include "features/more/account_menu_screen.h"
#include "features/more/menu_tile.h"
#include "features/products/products_screen.h"
#include "features/purchase_orders/purchase_orders_screen.h"
#include "features/purchases/purchases_list_screen.h"
#include "features/quotations/quotation_list_screen.h"
#include "features/purchase_returns/purchase_returns_screen.h"
#include "features/reports/gst_report_screen.h"
#include "features/reports/gstr3b_report_screen.h"
#include "features/reports/gstr1_report_screen.h"
#include "features/reports/gstr2_report_screen.h"
#include "features/reports/gstr9_report_screen.h"
#include "features/reports/hsn_sac_report_screen.h"
#include "features/reports/report_screen_frame.h"
#include "features/reports/reports_overview_screen.h"
#include "features/returns/sale_returns_screen.h"
#include "shell_fixture.h"
#include "platform/files/native_file_dialogs.h"
#include "core/permissions/role_display.h"
#include "features/team/member_row.h"
#include "support/accessibility_recorder.h"
#include "support/server_gate.h"
#include "ui/widgets/elided_label.h"
#include "support/test_main.h"
#include "support/test_store_session.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QHeaderView>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QSet>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace {

using S = NavSection;

template <typename T>
QList<T *> visibleIn(const QWidget *root, const QString &name = QString())
{
    QList<T *> out;
    for (T *w : root->findChildren<T *>(name)) {
        if (w->isVisible())
            out.append(w);
    }
    return out;
}

// The visible sidebar or drawer rows: their sections, in order.
QList<NavSection> rows(const QWidget *list)
{
    QList<NavSection> out;
    for (NavListItem *item : visibleIn<NavListItem>(list))
        out.append(item->section());
    return out;
}

NavListItem *row(const QWidget *list, NavSection section)
{
    for (NavListItem *item : visibleIn<NavListItem>(list)) {
        if (item->section() == section)
            return item;
    }
    return nullptr;
}

QList<NavSection> highlighted(const QWidget *list)
{
    QList<NavSection> out;
    for (NavListItem *item : visibleIn<NavListItem>(list)) {
        if (item->isSelected())
            out.append(item->section());
    }
    return out;
}

QStringList headings(const QWidget *list)
{
    QStringList out;
    for (QWidget *heading : visibleIn<QWidget>(list, QStringLiteral("navHeading")))
        out.append(heading->findChild<QLabel *>()->text());
    return out;
}

// The class of a screen the shell knows, or empty.
QString screenClass(QWidget *screen)
{
    // Every report screen stands on the report frame.
    if (qobject_cast<ReportScreenFrame *>(screen))
        return QString::fromLatin1(screen->metaObject()->className());
    if (qobject_cast<AccountMenuScreen *>(screen) || qobject_cast<AccountsOverviewScreen *>(screen)
        || qobject_cast<DashboardScreen *>(screen)
        || qobject_cast<BankAccountsScreen *>(screen) || qobject_cast<CashAccountsScreen *>(screen)
        || qobject_cast<ChequeAccountsScreen *>(screen) || qobject_cast<TransferFundScreen *>(screen)
        || qobject_cast<CustomersScreen *>(screen) || qobject_cast<ProductsScreen *>(screen)
        || qobject_cast<CategoriesScreen *>(screen) || qobject_cast<BarcodeSectionScreen *>(screen)
        || qobject_cast<SuppliersScreen *>(screen) || qobject_cast<PaymentsInScreen *>(screen)
        || qobject_cast<PaymentsOutScreen *>(screen) || qobject_cast<BillsListScreen *>(screen)
        || qobject_cast<PurchasesListScreen *>(screen) || qobject_cast<QuotationListScreen *>(screen)
        || qobject_cast<SaleReturnsScreen *>(screen) || qobject_cast<DeliveryChallansScreen *>(screen)
        || qobject_cast<ExpensesScreen *>(screen) || qobject_cast<PurchaseOrdersScreen *>(screen)
        || qobject_cast<PurchaseReturnsScreen *>(screen) || qobject_cast<HsnSacReportScreen *>(screen)
        || qobject_cast<GstReportScreen *>(screen) || qobject_cast<TeamScreen *>(screen)
        || qobject_cast<Gstr3bReportScreen *>(screen) || qobject_cast<Gstr1ReportScreen *>(screen)
        || qobject_cast<Gstr2ReportScreen *>(screen)
        || qobject_cast<Gstr9ReportScreen *>(screen) || qobject_cast<SettingsScreen *>(screen)
        || qobject_cast<InvoicesScreen *>(screen) || qobject_cast<ReportsOverviewScreen *>(screen))
        return QString::fromLatin1(screen->metaObject()->className());
    return {};
}

// The class of the screen the shell's body shows.
QString bodyOf(const AppShell *shell)
{
    return screenClass(qobject_cast<SectionRouter *>(shell->sectionScreen())->screen());
}

QString title(const AppShell *shell)
{
    const QList<QLabel *> titles = visibleIn<QLabel>(shell, QStringLiteral("shellTitle"));
    return titles.size() == 1 ? titles.first()->text() : QString();
}

void click(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
}

QWidget *drawerContent(ShellFixture &f)
{
    QWidget *top = f.window.navigator()->topContent();
    return top && top->findChild<AppDrawer *>() ? top : nullptr;
}

QWidget *openDrawer(ShellFixture &f)
{
    f.shell->findChild<QToolButton *>(QStringLiteral("shellMenu"))->click();
    (void)QTest::qWaitFor([&f] { return drawerContent(f) != nullptr; });
    return drawerContent(f);
}

QStringList bottomBar(const AppShell *shell)
{
    QStringList out;
    for (NavIconButton *button : visibleIn<NavIconButton>(shell))
        out.append(button->text());
    return out;
}

enum class NavCase {
    BillingLandsOnSales,
    BankAndCashHighlightsItsHeader,
    CollapsingHidesHighlightUntilRebuilt,
    AccountsShortcutExpandsGroup,
    FinancialWithoutSalesHasNoHeading,
    BottomBarWithoutBillingOrProducts,
    DrawerExpandStaysOpenItemCloses,
    AccountPageFromTheSidebar,
};

} // namespace

Q_DECLARE_METATYPE(NavSection)
Q_DECLARE_METATYPE(NavCase)

class ShellTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::light().apply(*qApp); }

    void breakpoints_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("600 is wide") << 600 << true;
        QTest::newRow("599 is narrow") << 599 << false;
    }

    void breakpoints()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        ShellFixture f;
        f.start(width);
        QCOMPARE(f.shell->isWide(), wide);
        QCOMPARE(f.shell->findChild<AppSidebar *>()->isVisible(), wide);
        QCOMPARE(f.shell->findChild<QWidget *>(QStringLiteral("shellAppBar"))->isVisible(), !wide);
        QCOMPARE(f.shell->findChild<AppBottomNav *>()->isVisible(), !wide);
        QCOMPARE(visibleIn<QToolButton>(f.shell, QStringLiteral("shellSearch")).size(), 1);
        QCOMPARE(title(f.shell), QStringLiteral("Dashboard"));
        visibleIn<QToolButton>(f.shell, QStringLiteral("shellSearch")).first()->click();
        QCOMPARE(f.searchesOpened, 1);
    }

    void narrowingKeepsTheSection()
    {
        ShellFixture f;
        f.start(900);
        click(row(f.shell->findChild<AppSidebar *>(), S::reports));
        click(row(f.shell->findChild<AppSidebar *>(), S::reportsStockSummary));
        QCOMPARE(f.shell->selected(), S::reportsStockSummary);
        f.setShellWidth(500);
        QCOMPARE(f.shell->selected(), S::reportsStockSummary);
        QCOMPARE(title(f.shell), QStringLiteral("Stock Summary"));
        QCOMPARE(bodyOf(f.shell), QStringLiteral("StockSummaryScreen"));
    }

    void startsOnTheDashboardWithoutItsRights()
    {
        ShellFixture f(R"({"billing":"VIEW"})");
        f.start();
        QCOMPARE(f.shell->selected(), S::dashboard);
        QCOMPARE(bodyOf(f.shell), QStringLiteral("DashboardScreen"));
        const QList<NavSection> shown = rows(f.shell->findChild<AppSidebar *>());
        QVERIFY(!shown.contains(S::dashboard));
        QVERIFY(shown.contains(S::billing));
    }

    void searchOnlyForAMemberItCouldFindFor_data()
    {
        QTest::addColumn<QByteArray>("rights");
        QTest::addColumn<bool>("offered");
        QTest::newRow("the reports alone") << QByteArray(R"({"reportsGst":"VIEW","reportsFinancial":"VIEW"})") << false;
        QTest::newRow("customers") << QByteArray(R"({"customers":"VIEW"})") << true;
        QTest::newRow("quotations") << QByteArray(R"({"quotations":"VIEW"})") << true;
    }

    // The search reads products, customers, bills and quotations: a member who may view none of
    // them is not offered it, wide or narrow, since the back-end refuses it.
    void searchOnlyForAMemberItCouldFindFor()
    {
        QFETCH(QByteArray, rights);
        QFETCH(bool, offered);
        ShellFixture f(rights);
        f.start(900);
        QCOMPARE(visibleIn<QToolButton>(f.shell, QStringLiteral("shellSearch")).size(), offered ? 1 : 0);
        f.setShellWidth(500);
        QCOMPARE(visibleIn<QToolButton>(f.shell, QStringLiteral("shellSearch")).size(), offered ? 1 : 0);
        f.shell->openSearch();
        QCOMPARE(f.searchesOpened, offered ? 1 : 0);
    }

    void headerNamesTheStoreOrTheApplication()
    {
        ShellFixture f;
        f.start();
        QCOMPARE(f.shell->findChild<StoreHeader *>()->storeName(), QStringLiteral("Gupta Medicals"));
        // A controller with no active store.
        ShellFixture empty;
        StoreHeader header(*empty.controller, {}, empty.theme);
        QCOMPARE(header.storeName(), QStringLiteral("Tessaly"));
    }

    void headerOpensTheSwitcherInBothLayouts()
    {
        ShellFixture f;
        f.start(900);
        click(f.shell->findChild<AppSidebar *>()->findChild<StoreHeader *>());
        QTRY_VERIFY(!visibleIn<StoreListTile>(f.window.navigator()->topContent()).isEmpty());
        f.window.navigator()->clearRoutes();
        f.setShellWidth(500);
        QWidget *drawer = openDrawer(f);
        click(drawer->findChild<StoreHeader *>());
        QTRY_VERIFY(!visibleIn<StoreListTile>(f.window.navigator()->topContent()).isEmpty());
    }

    // The banner asks 800 ms after the first frame, only from the shell still shown.
    void bannerAfter800ms()
    {
        ShellFixture f;
        f.start();
        f.clock.advance(799);
        QVERIFY(f.bannerAsks.isEmpty());
        f.clock.advance(1);
        QCOMPARE(f.bannerAsks.size(), 1);
        QCOMPARE(f.bannerAsks.first().data(), f.shell.data());
        f.clock.advance(5000);
        QCOMPARE(f.bannerAsks.size(), 1);
    }

    void replacedShellAsksNothing()
    {
        ShellFixture f;
        f.start();
        f.clock.advance(500);
        AppShell *second = f.replaceShell();
        f.clock.advance(300);
        QVERIFY(f.bannerAsks.isEmpty());
        f.clock.advance(500);
        QCOMPARE(f.bannerAsks.size(), 1);
        QCOMPARE(f.bannerAsks.first().data(), second);
    }

    void hiddenShellAsksNothing()
    {
        ShellFixture f;
        f.start();
        f.clock.advance(400);
        f.shell->hide(); // under the cover of a store switch
        f.clock.advance(2000);
        QVERIFY(f.bannerAsks.isEmpty());
    }

    void navigation_data()
    {
        QTest::addColumn<NavCase>("navCase");
        QTest::newRow("Billing lands on Sales") << NavCase::BillingLandsOnSales;
        QTest::newRow("Bank & Cash highlights its header") << NavCase::BankAndCashHighlightsItsHeader;
        QTest::newRow("collapsing hides the highlight until rebuilt") << NavCase::CollapsingHidesHighlightUntilRebuilt;
        QTest::newRow("accounts shortcut expands its group") << NavCase::AccountsShortcutExpandsGroup;
        QTest::newRow("Financial Report without Sales rights") << NavCase::FinancialWithoutSalesHasNoHeading;
        QTest::newRow("bottom bar without billing or products") << NavCase::BottomBarWithoutBillingOrProducts;
        QTest::newRow("drawer: expand stays open, item closes") << NavCase::DrawerExpandStaysOpenItemCloses;
        QTest::newRow("Account page from the sidebar, not the drawer") << NavCase::AccountPageFromTheSidebar;
    }

    void navigation()
    {
        QFETCH(NavCase, navCase);
        QByteArray rights = ShellFixture::allRights();
        if (navCase == NavCase::FinancialWithoutSalesHasNoHeading)
            rights = R"({"reportsFinancial":"VIEW","reportsInventory":"VIEW"})";
        if (navCase == NavCase::BottomBarWithoutBillingOrProducts)
            rights = R"({"dashboard":"VIEW","accounts":"VIEW","reportsGst":"VIEW"})";
        ShellFixture f(rights);
        const bool narrow =
            navCase == NavCase::BottomBarWithoutBillingOrProducts || navCase == NavCase::DrawerExpandStaysOpenItemCloses;
        f.start(narrow ? 500 : 900);
        auto *sidebar = f.shell->findChild<AppSidebar *>();

        switch (navCase) {
        case NavCase::BillingLandsOnSales:
            click(row(sidebar, S::billing));
            QCOMPARE(f.shell->selected(), S::sales);
            QCOMPARE(bodyOf(f.shell), QStringLiteral("BillsListScreen"));
            QCOMPARE(highlighted(sidebar), QList<NavSection>{S::sales});
            QVERIFY(sidebar->list()->isExpanded(S::billing));
            break;
        case NavCase::BankAndCashHighlightsItsHeader:
            click(row(sidebar, S::accounts));
            QCOMPARE(f.shell->selected(), S::accounts);
            QCOMPARE(bodyOf(f.shell), QStringLiteral("AccountsOverviewScreen"));
            QCOMPARE(highlighted(sidebar), QList<NavSection>{S::accounts});
            QVERIFY(rows(sidebar).contains(S::accountsBank));
            break;
        case NavCase::CollapsingHidesHighlightUntilRebuilt:
            click(row(sidebar, S::billing));
            row(sidebar, S::billing)->trailing()->click();
            QTRY_VERIFY(!rows(sidebar).contains(S::sales));
            QVERIFY(highlighted(sidebar).isEmpty());
            f.setShellWidth(950);
            QTRY_COMPARE(highlighted(sidebar), QList<NavSection>{S::sales});
            break;
        case NavCase::AccountsShortcutExpandsGroup: {
            // Every group has the control; its name says which group it opens.
            QCOMPARE(row(sidebar, S::reports)->trailing()->accessibleName(), QStringLiteral("Expand, Reports"));
            row(sidebar, S::reports)->trailing()->click();
            QTRY_VERIFY(sidebar->list()->isExpanded(S::reports));
            QTRY_COMPARE(row(sidebar, S::reports)->trailing()->accessibleName(), QStringLiteral("Collapse, Reports"));
            click(row(sidebar, S::accounts));
            QVERIFY(sidebar->list()->isExpanded(S::accounts));
            row(sidebar, S::accounts)->trailing()->click();
            QTRY_VERIFY(!sidebar->list()->isExpanded(S::accounts));
            // The overview's Bank tile moves the shell through its navigation callback.
            SummaryTile *bank = nullptr;
            QTRY_VERIFY(!visibleIn<SummaryTile>(f.shell).isEmpty());
            for (SummaryTile *tile : visibleIn<SummaryTile>(f.shell)) {
                if (tile->label() == QLatin1String("Bank"))
                    bank = tile;
            }
            click(bank);
            QCOMPARE(f.shell->selected(), S::accountsBank);
            QVERIFY(sidebar->list()->isExpanded(S::accounts));
            QVERIFY(sidebar->list()->isExpanded(S::reports));
            QCOMPARE(highlighted(sidebar), QList<NavSection>{S::accountsBank});
            break;
        }
        case NavCase::FinancialWithoutSalesHasNoHeading: {
            click(row(sidebar, S::reports));
            const QList<NavSection> shown = rows(sidebar);
            const qsizetype at = shown.indexOf(S::reports);
            QCOMPARE(shown.at(at + 1), S::reportsFinancial);
            QCOMPARE(headings(sidebar), QStringList{QStringLiteral("INVENTORY REPORT")});
            break;
        }
        case NavCase::BottomBarWithoutBillingOrProducts:
            QCOMPARE(bottomBar(f.shell), (QStringList{"Dashboard", "Account"}));
            click(visibleIn<NavIconButton>(f.shell).last());
            QCOMPARE(f.shell->selected(), S::more);
            QCOMPARE(bodyOf(f.shell), QStringLiteral("AccountMenuScreen"));
            break;
        case NavCase::DrawerExpandStaysOpenItemCloses: {
            QWidget *drawer = openDrawer(f);
            row(drawer, S::reports)->trailing()->click();
            QTRY_VERIFY(row(drawer, S::reportsGst));
            QCOMPARE(drawerContent(f), drawer);
            click(row(drawer, S::reportsGst));
            QCOMPARE(f.shell->selected(), S::reportsGst);
            QTRY_VERIFY(!drawerContent(f));
            drawer = openDrawer(f);
            click(row(drawer, S::purchases)); // a group header closes it too
            QCOMPARE(f.shell->selected(), S::purchase);
            QTRY_VERIFY(!drawerContent(f));
            QCOMPARE(title(f.shell), QStringLiteral("Purchase"));
            break;
        }
        case NavCase::AccountPageFromTheSidebar: {
            // The wide layout reaches sign-out and the stores through the sidebar's last item.
            QCOMPARE(rows(sidebar).last(), S::more);
            QCOMPARE(row(sidebar, S::more)->accessibleName(), QStringLiteral("Account"));
            click(row(sidebar, S::more));
            QCOMPARE(f.shell->selected(), S::more);
            QCOMPARE(bodyOf(f.shell), QStringLiteral("AccountMenuScreen"));
            QCOMPARE(highlighted(sidebar), QList<NavSection>{S::more});
            QTRY_COMPARE(visibleIn<QPushButton>(f.shell, QStringLiteral("logOutButton")).size(), 1);
            // The narrow layout has it in its bottom bar, so the drawer neither lists nor highlights it.
            f.setShellWidth(500);
            QWidget *drawer = openDrawer(f);
            QVERIFY(!rows(drawer).contains(S::more));
            QVERIFY(highlighted(drawer).isEmpty());
            break;
        }
        }
    }

    // A sidebar row used by keyboard keeps the keyboard on its own row (or on its expand control):
    // the row itself stays, so a screen reader hears focus only on that named, showing row, and
    // never on a row taken away under it.
    void sidebarKeepsTheKeyboardPlace_data()
    {
        QTest::addColumn<NavSection>("section");
        QTest::addColumn<bool>("onTrailing");
        QTest::addColumn<int>("key");
        QTest::addColumn<NavSection>("opened");
        QTest::newRow("Return on a collapsed group") << S::purchases << false << int(Qt::Key_Return) << S::purchase;
        QTest::newRow("Return on a member") << S::saleReturn << false << int(Qt::Key_Return) << S::saleReturn;
        QTest::newRow("Space on a group's expand control") << S::reports << true << int(Qt::Key_Space) << S::sales;
    }
    void sidebarKeepsTheKeyboardPlace()
    {
        QFETCH(NavSection, section);
        QFETCH(bool, onTrailing);
        QFETCH(int, key);
        QFETCH(NavSection, opened);
        ShellFixture f;
        f.start(900);
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        auto *sidebar = f.shell->findChild<AppSidebar *>();
        click(row(sidebar, S::billing));
        QTRY_VERIFY(row(sidebar, section));
        const QPointer<NavListItem> before = row(sidebar, section);
        QList<QPointer<NavListItem>> kept;
        for (NavListItem *item : visibleIn<NavListItem>(sidebar))
            kept << item;
        QWidget *pressed = onTrailing ? static_cast<QWidget *>(before->trailing()) : before.data();
        pressed->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), pressed);
        AccessibilityRecorder heard;
        QTest::keyClick(pressed, Qt::Key(key));
        QTRY_COMPARE(f.shell->selected(), opened);
        QTRY_COMPARE(highlighted(sidebar), QList<NavSection>{opened});
        if (onTrailing)
            QTRY_VERIFY(sidebar->list()->isExpanded(section));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCOMPARE(row(sidebar, section), before.data());
        QCOMPARE(QApplication::focusWidget(), pressed);
        // Every row shown before is the same row still.
        for (const QPointer<NavListItem> &item : std::as_const(kept))
            QVERIFY(item && item->isVisible());
        for (const HeardEvent &event : heard.events())
            QVERIFY2(event.object, qPrintable(heard.transcript()));
        for (const HeardEvent &move : heard.focusMoves())
            QVERIFY2(!move.suspect && move.object == pressed, qPrintable(heard.transcript()));
    }

    // Home and End keep the keyboard in the list of sections, from a row or a group's control,
    // with a group open or not: the first and the last row shown, each heard once as an item of
    // the list; at the end already, End says nothing more.
    void sidebarHomeAndEndStayInTheList_data()
    {
        QTest::addColumn<NavSection>("from");
        QTest::addColumn<bool>("onTrailing");
        QTest::addColumn<int>("height");
        QTest::newRow("a row") << S::expenses << false << 800;
        QTest::newRow("a member of an open group") << S::sales << false << 768;
        QTest::newRow("a group's control") << S::purchases << true << 768;
    }
    void sidebarHomeAndEndStayInTheList()
    {
        QFETCH(NavSection, from);
        QFETCH(bool, onTrailing);
        QFETCH(int, height);
        ShellFixture f;
        f.start(1280);
        f.window.resize(1280, height);
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        auto *sidebar = f.shell->findChild<AppSidebar *>();
        click(row(sidebar, S::billing));
        QTRY_VERIFY(row(sidebar, from));
        QWidget *start = onTrailing ? static_cast<QWidget *>(row(sidebar, from)->trailing()) : row(sidebar, from);
        start->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), start);
        const QList<NavSection> shown = rows(sidebar);
        const QString first = NavSectionX::label(shown.first());
        const QString last = row(sidebar, shown.last())->accessibleName();

        AccessibilityRecorder heard;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QCOMPARE(QApplication::focusWidget(), row(sidebar, shown.last()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QCOMPARE(QApplication::focusWidget(), row(sidebar, shown.last()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QCOMPARE(QApplication::focusWidget(), row(sidebar, shown.first()));
        QCOMPARE(rows(sidebar), shown);
        QVERIFY2(heard.focusNames() == (QStringList{last, first}), qPrintable(heard.transcript()));
        for (const HeardEvent &move : heard.focusMoves())
            QVERIFY2(move.role == QAccessible::ListItem && !move.suspect, qPrintable(heard.transcript()));
    }

    // Closing a group by its control hides its rows and opening it shows the very same rows; a
    // member that had the keyboard hands it to its group's row, heard once.
    void sidebarGroupKeepsItsRows()
    {
        ShellFixture f;
        f.start(1100);
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        auto *sidebar = f.shell->findChild<AppSidebar *>();
        NavListItem *reports = row(sidebar, S::reports);
        // Tab goes from a group's row to its control.
        reports->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), reports);
        QTest::keyClick(reports, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), reports->trailing());
        reports->trailing()->click();
        QTRY_VERIFY(row(sidebar, S::reportsGstr1));
        QList<QPointer<NavListItem>> members;
        for (NavListItem *item : visibleIn<NavListItem>(sidebar)) {
            if (navGroups().at(S::reports).contains(item->section()))
                members << item;
        }
        QCOMPARE(members.size(), navGroups().at(S::reports).size());
        const QList<QPointer<QWidget>> headingsBefore = [&] {
            QList<QPointer<QWidget>> out;
            for (QWidget *heading : visibleIn<QWidget>(sidebar, QStringLiteral("navHeading")))
                out << heading;
            return out;
        }();
        QCOMPARE(headingsBefore.size(), 3);
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(sidebar->list());
        const int readOpen = list->childCount();
        row(sidebar, S::reportsGstr1)->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), row(sidebar, S::reportsGstr1));

        AccessibilityRecorder heard;
        reports->trailing()->click();
        QTRY_VERIFY(!row(sidebar, S::reportsGstr1));
        QCOMPARE(QApplication::focusWidget(), reports);
        QCOMPARE(list->childCount(), readOpen - members.size() - headingsBefore.size());
        QVERIFY(QAccessible::queryAccessibleInterface(reports)->state().collapsed);
        QCOMPARE(heard.focusNames(), QStringList{QStringLiteral("Reports")});
        QVERIFY2(heard.suspects().isEmpty(), qPrintable(heard.transcript()));

        reports->trailing()->click();
        QTRY_VERIFY(row(sidebar, S::reportsGstr1));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(row(sidebar, S::reports), reports);
        QList<NavListItem *> shownAgain;
        for (NavListItem *item : visibleIn<NavListItem>(sidebar)) {
            if (navGroups().at(S::reports).contains(item->section()))
                shownAgain << item;
        }
        QCOMPARE(shownAgain.size(), members.size());
        for (qsizetype i = 0; i < members.size(); ++i)
            QCOMPARE(shownAgain.at(i), members.at(i).data());
        for (const QPointer<QWidget> &heading : headingsBefore)
            QVERIFY(heading && heading->isVisible());
        QCOMPARE(list->childCount(), readOpen);
        QVERIFY(QAccessible::queryAccessibleInterface(reports)->state().expanded);
    }

    // The sidebar comes before the page in Tab order, as it stands on the screen, also after its
    // rows were built anew by a choice.
    void sidebarComesBeforeThePage()
    {
        ShellFixture f;
        f.start(1100);
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        auto *sidebar = f.shell->findChild<AppSidebar *>();
        click(row(sidebar, S::billing));
        QTRY_VERIFY(row(sidebar, S::sales));
        click(row(sidebar, S::dashboard));
        QTRY_COMPARE(bodyOf(f.shell), QStringLiteral("DashboardScreen"));
        QCoreApplication::processEvents();
        QList<QWidget *> sidebarStops;
        for (QWidget *w : sidebar->findChildren<QWidget *>()) {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
                sidebarStops << w;
        }
        QVERIFY(sidebarStops.size() > 5);
        row(sidebar, S::dashboard)->setFocus(Qt::TabFocusReason);
        // Backwards to the sidebar's first stop, then forwards through all of it: the page comes after.
        while (sidebar->isAncestorOf(QApplication::focusWidget())
               && QApplication::focusWidget() != sidebarStops.constFirst())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        int inSidebar = 1;
        for (int press = 0; press < 2 * sidebarStops.size(); ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (!sidebar->isAncestorOf(QApplication::focusWidget()))
                break;
            ++inSidebar;
        }
        QCOMPARE(inSidebar, sidebarStops.size());
        QVERIFY(f.shell->isAncestorOf(QApplication::focusWidget()));
    }

    // Opening a list asks for its rows once. A group's header opens its first list and its own
    // item is what a user presses next: the list shown already stays as it is, and a section
    // pressed again is not built again.
    void openingAListSendsOneRequest_data()
    {
        QTest::addColumn<QList<NavSection>>("presses");
        QTest::addColumn<QString>("path");
        QTest::newRow("Sales: Billing, then Sales") << QList<NavSection>{S::billing, S::sales} << "/bills";
        QTest::newRow("Customers: Party, then Customer") << QList<NavSection>{S::party, S::customers} << "/customers";
        QTest::newRow("Purchase: Purchases, then Purchase")
            << QList<NavSection>{S::purchases, S::purchase} << "/purchases";
        QTest::newRow("Products: their group, then Product")
            << QList<NavSection>{S::productCatalog, S::products} << "/products";
        QTest::newRow("Quotations, pressed twice")
            << QList<NavSection>{S::billing, S::quotations, S::quotations} << "/quotations";
        QTest::newRow("Payment-In, pressed twice")
            << QList<NavSection>{S::billing, S::paymentIn, S::paymentIn} << "/payments-in";
        QTest::newRow("Expenses, pressed twice") << QList<NavSection>{S::expenses, S::expenses} << "/expenses";
    }

    void openingAListSendsOneRequest()
    {
        QFETCH(QList<NavSection>, presses);
        QFETCH(QString, path);
        ShellFixture f;
        f.server.setFallback([](const httplib::Request &, httplib::Response &res) {
            res.set_content(R"({"items":[],"total":0})", "application/json");
        });
        f.start(1100);
        auto *sidebar = f.shell->findChild<AppSidebar *>();
        const auto requestsTo = [&f](const QString &route) {
            int count = 0;
            for (const RecordedRequest &request : f.server.requests()) {
                const QString target = QString::fromUtf8(request.target);
                count += request.method == QLatin1String("GET") && target.section(QLatin1Char('?'), 0, 0) == route;
            }
            return count;
        };
        const auto asked = [&requestsTo, &path] { return requestsTo(path); };
        const QString dashboard = QStringLiteral("/dashboard/summary");
        QTRY_COMPARE(requestsTo(dashboard), 1);
        QPointer<QWidget> opened;
        for (NavSection section : presses) {
            QTRY_VERIFY(row(sidebar, section));
            click(row(sidebar, section));
            if (!NavSectionX::isGroup(section))
                QCOMPARE(f.shell->selected(), section);
            // The list shown is the one first opened: nothing built it, nor loaded it, again.
            if (f.shell->selected() == presses.constLast()) {
                if (!opened)
                    opened = f.shell->sectionScreen();
                QCOMPARE(f.shell->sectionScreen(), opened.data());
            }
        }
        QTRY_COMPARE(asked(), 1);
        // Another page's first request comes after any the list would have sent again.
        click(row(sidebar, S::dashboard));
        QTRY_COMPARE(requestsTo(dashboard), 2);
        QCOMPARE(asked(), 1);
    }

    // Every list, table and field of every section says what it is, even before anything loaded.
    void listsTablesAndFieldsAreNamed()
    {
        ShellFixture f;
        f.start(1100);
        for (const auto &[section, factory] : SectionRouter::screens()) {
            f.shell->select(section);
            QCoreApplication::processEvents();
            for (QAbstractItemView *view : f.shell->sectionScreen()->findChildren<QAbstractItemView *>()) {
                // Popups (a combo box's list) are named by their owner, a table's header is its own.
                if (view->window() != f.shell->window() || qobject_cast<QHeaderView *>(view))
                    continue;
                QAccessibleInterface *face = QAccessible::queryAccessibleInterface(view);
                QVERIFY2(face && !face->text(QAccessible::Name).isEmpty(),
                         qPrintable(bodyOf(f.shell) + QLatin1Char(' ') + view->objectName() + QLatin1Char(' ')
                                    + QString::fromLatin1(view->metaObject()->className())));
            }
            // Every field typed into says what it is for, an editable drop-down's too.
            for (QLineEdit *edit : f.shell->sectionScreen()->findChildren<QLineEdit *>()) {
                if (edit->window() != f.shell->window() || !(edit->focusPolicy() & Qt::TabFocus))
                    continue;
                QAccessibleInterface *face = QAccessible::queryAccessibleInterface(edit);
                QVERIFY2(face && !face->text(QAccessible::Name).isEmpty(),
                         qPrintable(bodyOf(f.shell) + QLatin1Char(' ') + edit->objectName() + QLatin1Char(' ')
                                    + edit->parentWidget()->objectName()));
            }
        }
    }

    // The sidebar says where the user is: a list of sections whose shown section is its selected
    // item, and whose groups say whether their members show under them.
    void sidebarSaysWhereTheUserIs()
    {
        ShellFixture f;
        f.start(1100);
        auto *sidebar = f.shell->findChild<AppSidebar *>();
        click(row(sidebar, S::billing));
        QTRY_VERIFY(row(sidebar, S::sales));
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(sidebar->list());
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Sections"));
        QStringList selected;
        QStringList groups;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface *item = list->child(i);
            // Each part of the list knows the list as its parent.
            QCOMPARE(list->indexOfChild(item), i);
            QCOMPARE(item->parent()->object(), list->object());
            if (item->role() != QAccessible::ListItem)
                continue;
            const QAccessible::State state = item->state();
            QVERIFY(state.selectable);
            if (state.selected)
                selected << item->text(QAccessible::Name);
            if (state.expandable)
                groups << item->text(QAccessible::Name) + (state.expanded ? QStringLiteral(" expanded") : QString())
                              + (state.collapsed ? QStringLiteral(" collapsed") : QString());
        }
        QCOMPARE(selected, QStringList{QStringLiteral("Sales")});
        QCOMPARE(groups, (QStringList{"Billing expanded", "Purchases collapsed", "Products collapsed",
                                      "Party collapsed", "Bank & Cash collapsed", "Reports collapsed"}));
        // The group's own control turns it: the list read anew says so.
        row(sidebar, S::billing)->trailing()->click();
        QTRY_VERIFY(!row(sidebar, S::sales));
        QAccessibleInterface *billing = QAccessible::queryAccessibleInterface(row(sidebar, S::billing));
        QVERIFY(billing->state().collapsed && !billing->state().expanded);
    }

    // A section opened from the navigation is heard by its title as it opens, while the keyboard
    // stays where it was: the title is a notification that appears anew with each section.
    void openedSectionIsAnnounced_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("sidebar") << 1100;
        QTest::newRow("bottom bar") << 500;
    }
    void openedSectionIsAnnounced()
    {
        QFETCH(int, width);
        ShellFixture f;
        f.start(width);
        AccessibilityRecorder heard;
        if (width >= 600) {
            click(row(f.shell->findChild<AppSidebar *>(), S::expenses));
        } else {
            for (NavIconButton *button : visibleIn<NavIconButton>(f.shell)) {
                if (button->text() == QStringLiteral("Product"))
                    click(button);
            }
        }
        const QString opened = width >= 600 ? QStringLiteral("Expenses") : QStringLiteral("Product");
        QTRY_COMPARE(title(f.shell), opened);
        QStringList announced;
        for (const HeardEvent &event : heard.events(QAccessible::ObjectShow)) {
            if (event.role == QAccessible::Notification)
                announced << event.name;
        }
        QVERIFY2(announced == QStringList{opened}, qPrintable(heard.transcript()));
    }

    // The section's title is heard when its section opens, not again when a page opened over it
    // closes and it shows once more: then the focus coming back is what is heard.
    void uncoveredSectionIsNotAnnouncedAgain()
    {
        ShellFixture f;
        f.start(1100);
        click(row(f.shell->findChild<AppSidebar *>(), S::expenses));
        QTRY_COMPARE(title(f.shell), QStringLiteral("Expenses"));
        const auto announced = [](const AccessibilityRecorder &heard) {
            QStringList names;
            for (const HeardEvent &event : heard.events(QAccessible::ObjectShow)) {
                if (event.role == QAccessible::Notification)
                    names << event.name;
            }
            return names;
        };
        for (int round = 0; round < 2; ++round) {
            auto *page = new QPushButton(QStringLiteral("Over the section"));
            (void)f.window.navigator()->push(page, f.shell);
            QTRY_VERIFY(page->isVisible() && !f.shell->isVisible());
            AccessibilityRecorder heard;
            QVERIFY(f.window.navigator()->pop());
            QTRY_COMPARE(title(f.shell), QStringLiteral("Expenses"));
            QVERIFY2(announced(heard).isEmpty(), qPrintable(heard.transcript()));
        }
        // New words are heard again, once.
        AccessibilityRecorder heard;
        click(row(f.shell->findChild<AppSidebar *>(), S::dashboard));
        QTRY_COMPARE(title(f.shell), QStringLiteral("Dashboard"));
        QVERIFY2(announced(heard) == QStringList{QStringLiteral("Dashboard")}, qPrintable(heard.transcript()));
    }

    // Report names longer than the sidebar's width are cut with "…", never mid-letter without a
    // mark, and keep their whole name for a screen reader and in their tooltip.
    void cutSectionNamesKeepTheirWholeName()
    {
        ShellFixture f;
        f.start(1280);
        f.window.resize(1280, 800);
        auto *sidebar = f.shell->findChild<AppSidebar *>();
        click(row(sidebar, S::reports));
        QTRY_VERIFY(row(sidebar, S::reportsGstr9));
        QCoreApplication::processEvents();
        int cut = 0;
        for (NavListItem *item : visibleIn<NavListItem>(sidebar)) {
            const QString name = NavSectionX::label(item->section());
            QCOMPARE(QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name), name);
            auto *label = item->findChild<ElidedLabel *>();
            QVERIFY(label);
            QCOMPARE(label->fullText(), name);
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                     qPrintable(label->text()));
            QToolTip::hideText();
            QTRY_VERIFY(!QToolTip::isVisible());
            QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), item->mapToGlobal(QPoint(4, 4)));
            QCoreApplication::sendEvent(item, &hover);
            if (item->isLabelCut()) {
                ++cut;
                QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(label->text()));
                QTRY_VERIFY(QToolTip::isVisible());
                QCOMPARE(QToolTip::text(), name);
            } else {
                QCOMPARE(label->text(), name);
                QVERIFY(!QToolTip::isVisible());
            }
        }
        // The GST returns' full names do not fit the sidebar's 240 pixels.
        QVERIFY(cut > 0);
        QToolTip::hideText();
    }

    // Icons are drawn from ligature names ("workspace_premium"); no such name is ever what a screen
    // reader hears, in any section, rows included.
    void noIconNameIsHeard()
    {
        ShellFixture f;
        f.server.onJson("GET", "/team/members", 200,
                        R"([{"id":"m1","role":"OWNER","status":"ACTIVE","permissions":{},)"
                        R"("user":{"id":"u1","email":"a@shop.in","name":"Asha"},"rolePreset":null},)"
                        R"({"id":"m2","role":"AUDITOR","status":"PENDING","permissions":{"dashboard":"VIEW"},)"
                        R"("user":{"id":"u2","email":"b@shop.in","name":null},"rolePreset":null}])");
        f.server.onJson("GET", "/team/role-presets", 200, R"({"builtIn":[],"custom":[]})");
        f.start(1100);
        QSet<QString> icons;
        for (NavSection section : allNavSections())
            icons.insert(NavSectionX::icon(section).name);
        for (const char *role : {"OWNER", "CA", "STORE_MANAGER", "INVENTORY_MANAGER", "SHOP_ASSISTANT", "AUDITOR",
                                 "PARTNER", "CUSTOM"})
            icons.insert(roleIcon(QString::fromLatin1(role)));
        static const QRegularExpression ligature(QStringLiteral("^[a-z0-9]+(_[a-z0-9]+)+$"));
        const auto heardIcons = [&](QAccessibleInterface *root) {
            QStringList found;
            QList<QAccessibleInterface *> todo{root};
            while (!todo.isEmpty() && found.size() < 10) {
                QAccessibleInterface *face = todo.takeLast();
                if (!face || !face->isValid())
                    continue;
                const QString name = face->text(QAccessible::Name);
                const QStringList words = name.split(QStringLiteral(", "));
                for (const QString &word : words) {
                    if (icons.contains(word) || ligature.match(word).hasMatch())
                        found << name;
                }
                for (int i = 0; i < face->childCount(); ++i)
                    todo << face->child(i);
            }
            return found;
        };
        for (const auto &[section, factory] : SectionRouter::screens()) {
            f.shell->select(section);
            if (section == S::team)
                QTRY_VERIFY(f.shell->sectionScreen()->findChild<MemberRow *>());
            QCoreApplication::processEvents();
            const QStringList found = heardIcons(QAccessible::queryAccessibleInterface(&f.window));
            QVERIFY2(found.isEmpty(), qPrintable(bodyOf(f.shell) + QStringLiteral(": ") + found.join(QStringLiteral(" | "))));
        }
    }

    void sidebarListsWhatTheRightsAllow()
    {
        ShellFixture f(R"({"dashboard":"VIEW","accounts":"VIEW","reportsSales":"VIEW","reportsGst":"VIEW"})");
        f.start();
        QCOMPARE(rows(f.shell->findChild<AppSidebar *>()),
                 (QList<NavSection>{S::dashboard, S::accounts, S::reports, S::more}));
    }

    void router_data()
    {
        QTest::addColumn<NavSection>("section");
        QTest::addColumn<QString>("builds");
        const auto add = [](NavSection s, const char *builds) {
            QTest::newRow(qPrintable(NavSectionX::label(s) + QLatin1Char('/') + QString::number(int(s))))
                << s << QString::fromUtf8(builds);
        };
        add(S::dashboard, "DashboardScreen");
        add(S::billing, "BillsListScreen");
        add(S::sales, "BillsListScreen");
        add(S::proformaInvoice, "ProformaScreen");
        add(S::saleOrder, "SaleOrderScreen");
        add(S::quotations, "QuotationsScreen");
        add(S::saleReturn, "SaleReturnsScreen");
        add(S::deliveryChallan, "DeliveryChallansScreen");
        add(S::paymentIn, "PaymentsInScreen");
        add(S::purchases, "PurchasesListScreen");
        add(S::purchase, "PurchasesListScreen");
        add(S::purchaseReturn, "PurchaseReturnsScreen");
        add(S::purchaseOrder, "PurchaseOrdersScreen");
        add(S::paymentOut, "PaymentsOutScreen");
        add(S::invoices, "InvoicesScreen");
        add(S::productCatalog, "ProductsScreen");
        add(S::products, "ProductsScreen");
        add(S::barcodes, "BarcodeSectionScreen");
        add(S::categories, "CategoriesScreen");
        add(S::party, "CustomersScreen");
        add(S::customers, "CustomersScreen");
        add(S::suppliers, "SuppliersScreen");
        add(S::expenses, "ExpensesScreen");
        add(S::accounts, "AccountsOverviewScreen");
        add(S::accountsBank, "BankAccountsScreen");
        add(S::accountsCash, "CashAccountsScreen");
        add(S::accountsCheque, "ChequeAccountsScreen");
        add(S::accountsTransfer, "TransferFundScreen");
        add(S::reports, "ReportsOverviewScreen");
        add(S::reportsSales, "SalesRegisterScreen");
        add(S::reportsPurchase, "PurchaseRegisterScreen");
        add(S::reportsExpense, "ExpenseRegisterScreen");
        add(S::reportsAllTransactions, "AllTransactionsScreen");
        add(S::reportsDayBook, "DayBookScreen");
        add(S::reportsProfitAndLoss, "ProfitAndLossScreen");
        add(S::reportsBillwiseProfit, "BillwiseProfitScreen");
        add(S::reportsFinancial, "FinancialDashboardScreen");
        add(S::reportsBankStatement, "BankStatementScreen");
        add(S::reportsCashflow, "CashflowScreen");
        add(S::reportsBalanceSheet, "BalanceSheetScreen");
        add(S::reportsPartyLedger, "PartyLedgerReportScreen");
        add(S::reportsStockSummary, "StockSummaryScreen");
        add(S::reportsItemCategoryWise, "ItemCategoryWiseReportScreen");
        add(S::reportsStockDetail, "StockDetailScreen");
        add(S::reportsSalePurchaseByCategoryItem, "SalePurchaseByCategoryItemReportScreen");
        add(S::reportsGst, "GstReportScreen");
        add(S::reportsHsnSac, "HsnSacReportScreen");
        add(S::reportsGstr1, "Gstr1ReportScreen");
        add(S::reportsGstr2, "Gstr2ReportScreen");
        add(S::reportsGstr3b, "Gstr3bReportScreen");
        add(S::reportsGstr9, "Gstr9ReportScreen");
        add(S::team, "TeamScreen");
        add(S::settings, "SettingsScreen");
        add(S::more, "AccountMenuScreen");
    }

    // What each section builds; the accounts views and the account menu get onNavigate.
    void router()
    {
        QFETCH(NavSection, section);
        QFETCH(QString, builds);
        QCOMPARE(SectionRouter::screens().size(), std::size_t(54));
        QList<NavSection> navigated;
        TestServer server;
        InMemorySecureStore secrets;
        ManualClock clock;
        AuthController auth(AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), secrets);
        TestStoreSession store(auth, clock, server.baseUrl());
        SectionRouter screen(section, store.session, [&navigated](NavSection to) { navigated.append(to); });
        QCOMPARE(screenClass(screen.screen()), builds);
        // The accounts pages reach the transfer page through the shell's callback.
        if (auto *transfer = screen.screen()->findChild<QPushButton *>(QStringLiteral("transferButton"))) {
            transfer->click();
            QCOMPARE(navigated, QList<NavSection>{S::accountsTransfer});
        } else {
            QVERIFY(navigated.isEmpty());
        }
    }

    // The account menu inside the shell: a tile moves the shell.
    void accountMenuTileMovesTheShell()
    {
        ShellFixture f;
        f.start(500);
        f.shell->select(S::more);
        MenuTile *reports = nullptr;
        QTRY_VERIFY(!visibleIn<MenuTile>(f.shell).isEmpty());
        for (MenuTile *tile : visibleIn<MenuTile>(f.shell)) {
            if (tile->section() == S::reports)
                reports = tile;
        }
        click(reports);
        QCOMPARE(f.shell->selected(), S::reports);
        QCOMPARE(title(f.shell), QStringLiteral("Reports"));
    }

    void accountMenuCards_data()
    {
        QTest::addColumn<QByteArray>("rights");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QStringList>("tiles");
        QTest::newRow("settings only") << QByteArray(R"({"settings":"VIEW"})") << QStringList{"Shop"}
                                       << QStringList{"Settings"};
        QTest::newRow("purchases: no Supplier tile")
            << QByteArray(R"({"purchases":"VIEW"})") << QStringList{"Manage"} << QStringList{"Purchases"};
        QTest::newRow("GST reports: Reports without Team")
            << QByteArray(R"({"reportsGst":"VIEW"})") << QStringList{"Reports & data"} << QStringList{"Reports"};
        QTest::newRow("everything") << ShellFixture::allRights()
                                    << QStringList{"Manage", "Reports & data", "Shop"}
                                    << QStringList{"Quotations", "Categories", "Barcodes", "Customer", "Expenses",
                                                   "Purchases", "Bank & Cash", "Reports", "Team", "Settings"};
    }

    void accountMenuCards()
    {
        QFETCH(QByteArray, rights);
        QFETCH(QStringList, cards);
        QFETCH(QStringList, tiles);
        ShellFixture f(rights);
        f.start(500);
        f.shell->select(S::more);
        QTRY_VERIFY(!visibleIn<MenuTile>(f.shell).isEmpty());
        QStringList shownCards;
        for (QWidget *card : visibleIn<QWidget>(f.shell, QStringLiteral("menuCard")))
            shownCards.append(card->property("title").toString());
        QCOMPARE(shownCards, cards);
        QStringList shownTiles;
        for (MenuTile *tile : visibleIn<MenuTile>(f.shell))
            shownTiles.append(tile->text());
        QCOMPARE(shownTiles, tiles);
        QCOMPARE(visibleIn<StoreListTile>(f.shell).size(), 2);
        QCOMPARE(visibleIn<QPushButton>(f.shell, QStringLiteral("logOutButton")).size(), 1);
    }

    void accountMenuStoreRows()
    {
        ShellFixture f;
        f.start(500);
        f.shell->select(S::more);
        QTRY_COMPARE(visibleIn<StoreListTile>(f.shell).size(), 2);
        StoreListTile *active = visibleIn<StoreListTile>(f.shell).at(0);
        QVERIFY(active->isSelected());
        click(active);
        QTest::qWait(0);
        // Nothing but the dashboard's own load behind the menu.
        const std::vector<RecordedRequest> sent = f.server.requests();
        QVERIFY(std::all_of(sent.begin(), sent.end(),
                            [](const RecordedRequest &r) { return r.path == QLatin1String("/dashboard/summary"); }));
        QVERIFY(!f.controller->isBusy());

        // While the switch runs, the rows are busy and "Create a new store" opens nothing.
        ServerGate held;
        f.server.on("POST", "/auth/select-organization", [&held](const httplib::Request &, httplib::Response &res) {
            held.wait();
            res.set_content(R"({"accessToken":"acc_org_b","refreshToken":"ref_org_b"})", "application/json");
        });
        click(visibleIn<StoreListTile>(f.shell).at(1));
        QTRY_VERIFY(f.controller->isBusy());
        QTRY_VERIFY(visibleIn<StoreListTile>(f.shell).at(1)->isBusy());
        click(visibleIn<StoreListTile>(f.shell).at(1));
        QPushButton *create = visibleIn<QPushButton>(f.shell, QStringLiteral("createStoreButton")).first();
        QVERIFY(create->isEnabled());
        create->click();
        QCOMPARE(f.window.navigator()->routeCount(), 1);
        held.open();
        QTRY_VERIFY(!f.controller->isBusy());
        QCOMPARE(f.controller->organization()->id, QStringLiteral("org_b"));
        int selects = 0;
        for (const RecordedRequest &r : f.server.requests())
            selects += r.path == QLatin1String("/auth/select-organization");
        QCOMPARE(selects, 1);
    }

    // A modal file dialog stops clicks and keys on the window behind it, not a screen reader's
    // press: "Products" pressed in the sidebar switched the section and deleted the screen that
    // owned the open dialog, inside the dialog's loop. While the dialog is open the sidebar refuses
    // the press; once it closes, the keyboard is back on the control that opened the dialog and
    // the press works again.
    void sidebarRefusesAScreenReaderBehindAFileDialog()
    {
        ShellFixture f;
        f.start(1100);
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QToolButton *opener = visibleIn<QToolButton>(f.shell, QStringLiteral("shellSearch")).first();
        opener->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), opener);
        NavListItem *item = row(f.shell->findChild<AppSidebar *>(), S::expenses);
        QVERIFY(item);
        QAccessibleInterface *expenses = QAccessible::queryAccessibleInterface(item);
        const auto press = [expenses] {
            expenses->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        };

        NativeFileDialogs dialogs(f.preferences);
        bool refusedWhileOpen = false;
        QTimer::singleShot(0, f.shell, [&f, expenses, press, &refusedWhileOpen] {
            // Once the dialog has the keyboard.
            const bool shut = QTest::qWaitFor([expenses] {
                return qobject_cast<QFileDialog *>(QApplication::activeModalWidget()) && expenses->state().disabled;
            });
            press();
            QCoreApplication::processEvents();
            // The dialog itself stays in reach.
            QWidget *dialog = QApplication::activeModalWidget();
            refusedWhileOpen = shut && f.shell->selected() == S::dashboard && dialog && dialog->isEnabled();
            if (dialog)
                dialog->close();
        });
        QVERIFY(!dialogs.saveBytes(f.shell->sectionScreen(), QStringLiteral("report.pdf"), "pdf"));
        QVERIFY(refusedWhileOpen);
        QCOMPARE(f.shell->selected(), S::dashboard);
        QTRY_COMPARE(f.window.focusWidget(), opener);
        QVERIFY(!expenses->state().disabled);
        press();
        QTRY_COMPARE(f.shell->selected(), S::expenses);
    }

    void accountMenuLogsOut()
    {
        ShellFixture f;
        f.start(500);
        f.preferences.values[OrganizationController::lastActiveIdKey] = QStringLiteral("org_a");
        f.shell->select(S::more);
        QTRY_COMPARE(visibleIn<QPushButton>(f.shell, QStringLiteral("logOutButton")).size(), 1);
        openDrawer(f);
        f.window.navigator()->clearRoutes();
        visibleIn<QPushButton>(f.shell, QStringLiteral("logOutButton")).first()->click();
        QTRY_COMPARE(f.auth.status(), AuthStatus::Unauthenticated);
        QTRY_VERIFY(f.secureStore.values.isEmpty());
        QTRY_COMPARE(f.sessionsEnded->load(), 1);
        QCOMPARE(f.preferences.values.value(OrganizationController::lastActiveIdKey), QStringLiteral("org_a"));
        QCOMPARE(f.window.navigator()->routeCount(), 1);
    }
};

TESSALY_TEST(ShellTest)
#include "test_shell.moc"
