/*
 * Drives the products screen against an HTTP server that answers from the fixture's data, and
 * checks both what the screen shows and which requests arrived. A test fills a CatalogFixture,
 * shows the screen and waits for its first load, then acts through the widgets and reads the
 * model, labels or request log. Handlers run beside the test, so once the screen is up the data
 * they read is changed under the fixture's mutex, and a gate can hold a reply back to examine the
 * time in between. Request counts are exact, so one extra read fails a test.
 */
#include "products_screen_test.h"

#include "catalog_fixture.h"

#include "core/api/resilient_client_io.h"
#include "support/test_main.h"
#include "ui/layout/titled_page.h"
#include "features/products/product_card_delegate.h"
#include "features/products/product_list_model.h"
#include "features/products/products_screen.h"
#include "features/products/stock_history_sheet.h"
#include "features/search/search_pages.h"
#include "ui/widgets/confirm_dialog.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_pdf_print_service.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// Returns the screen once its first load has ended, or null when that outlasts QTest's waiting
// time, so callers check for null first. The load counts as ended when the controller exists,
// reports no loading and exactly one category read has reached the server.
ProductsScreen *showLoadedProducts(CatalogFixture &f, ImportOpener importOpener = {})
{
    auto *screen = f.show(new ProductsScreen(f.store(), std::move(importOpener)));
    const bool loaded = QTest::qWaitFor([&] {
        return screen->controller() && !screen->controller()->isLoading() && f.count("GET", "/categories") == 1;
    });
    return loaded ? screen : nullptr;
}

// Looks at any depth under root for a label whose whole text matches. isVisibleTo leaves out
// labels hidden inside the window but does not ask whether the window itself is on screen.
bool hasLabel(const QWidget *root, const QString &text)
{
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisibleTo(root->window()) && label->text() == text)
            return true;
    }
    return false;
}

void clickAction(ProductsScreen *screen, int row, ProductCardAction action)
{
    const QModelIndex index = screen->model()->index(row);
    // visualRect is in viewport coordinates, so the row is scrolled into view first; otherwise the
    // click could land outside the viewport.
    screen->listView()->scrollTo(index);
    const QRect rect = screen->delegate()->actionRect(screen->listView()->visualRect(index), index, action);
    // A failure here returns from this helper only; the calling test runs on with its next line.
    QVERIFY(!rect.isEmpty());
    QTest::mouseClick(screen->listView()->viewport(), Qt::LeftButton, {}, rect.center());
}

// What a bulk import that ran (or was closed before running) reports.
QCoro::Task<std::optional<ImportResult>> importAnswer(std::optional<ImportResult> result)
{
    // Nothing is awaited, so the task is already finished when the caller gets it.
    co_return result;
}

QList<int> actionsOf(ProductsScreen *screen, int row)
{
    // The role carries the actions as plain ints, so a test can compare them with a list of
    // numbers, order included.
    return screen->model()->index(row).data(ProductListModel::ActionsRole).value<QList<int>>();
}

} // namespace

// The subtitle is the back-end's total, not the number of cards it sent.
void ProductsScreenTest::headerCountsTheBackEndsTotal()
{
    CatalogFixture f;
    for (int i = 0; i < 50; ++i)
        f.products.push_back(CatalogFixture::product("p" + std::to_string(i), "Item " + std::to_string(i)));
    // 50 cards against a total of 250: a header that counted rows would show 50 and fail.
    f.total = 250;
    ProductsScreen *screen = showLoadedProducts(f);
    QVERIFY(screen);
    QVERIFY(hasLabel(screen, QStringLiteral("250 product(s)")));
    QCOMPARE(screen->model()->rowCount(), 50);
    QVERIFY(screen->listView()->isVisible());
}

// The first request is the route's own, without paging keys; the end of the list asks for the
// next page of the first one's size, with the search and filter kept, and the units and tree are
// not read again.
void ProductsScreenTest::scrolledToTheEndTheNextPageOfProductsComesBelow()
{
    CatalogFixture f;
    f.tree = Json::array({Json{{"id", "c1"}, {"name", "Food"}, {"parentId", nullptr}}});
    // Answers page 2 with items 31 to 40 and other requests with items 1 to 30, both with a total
    // of 40. It uses no fixture data, so it takes no lock.
    f.server.on("GET", "/products", [](const httplib::Request &req, httplib::Response &res) {
        const bool second = req.get_param_value("page") == "2";
        Json items = Json::array();
        for (int i = second ? 31 : 1; i <= (second ? 40 : 30); ++i)
            items.push_back(CatalogFixture::product("p" + std::to_string(i), "Item " + std::to_string(i)));
        res.set_content(Json{{"items", items}, {"total", 40}}.dump(), "application/json");
    });
    ProductsScreen *screen = showLoadedProducts(f);
    QVERIFY(screen);
    QVERIFY(hasLabel(screen, QStringLiteral("40 product(s)")));
    QCOMPARE(screen->model()->rowCount(), 30);
    auto *filter = screen->findChild<QComboBox *>(QStringLiteral("categoryFilter"));
    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the test
    // emits it. Index 0 is "All categories" and index 1 is Food, c1.
    filter->setCurrentIndex(1);
    Q_EMIT filter->activated(1);
    QTRY_VERIFY(f.count("GET", "/products") == 2 && !screen->controller()->isLoading());
    QCOMPARE(screen->model()->rowCount(), 30);

    QScrollBar *bar = screen->listView()->verticalScrollBar();
    // The scroll range is 0 until the list has laid out its rows, and setting the bar to its
    // maximum would then move nothing.
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    QTRY_COMPARE(screen->model()->rowCount(), 40);
    // The page size of 30 is the number of cards the unpaged first reply brought.
    QCOMPARE(f.last("GET", "/products").target, QByteArray("/products?categoryId=c1&page=2&pageSize=30"));
    QCOMPARE(screen->model()->index(39).data(Qt::DisplayRole).toString(), QStringLiteral("Item 40"));
    // One read came from opening the screen and one from the filter; the next page added none. The
    // sizes below show that it also left the loaded units and categories in place.
    QCOMPARE(f.count("GET", "/units"), 2);
    QCOMPARE(f.count("GET", "/categories"), 2);
    QCOMPARE(screen->controller()->units().size(), 1);
    QCOMPARE(screen->controller()->categoryOptions().size(), 1);

    // Every product is there: the end asks for nothing more.
    QTRY_VERIFY(!screen->controller()->isLoadingMore());
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    // The three reads are the opening one, the filtered one and page 2.
    QCOMPARE(f.count("GET", "/products"), 3);
}

void ProductsScreenTest::searchSendsTheTrimmedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("query");
    QTest::newRow("only spaces: no search key") << "   " << QByteArray();
    // The inner space is sent as a plus sign. A bare & would end the value and start another key,
    // so it becomes %26.
    QTest::newRow("surrounding spaces trimmed") << "  tea cup " << QByteArray("search=tea+cup");
    QTest::newRow("reserved characters encoded") << "a&b" << QByteArray("search=a%26b");
}

// Typing sends nothing; Enter sends the trimmed text, and blank text no search at all.
void ProductsScreenTest::searchSendsTheTrimmedText()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, query);
    CatalogFixture f;
    f.products.push_back(CatalogFixture::product("p1", "Tea"));
    ProductsScreen *screen = showLoadedProducts(f);
    QVERIFY(screen);
    auto *field = screen->findChild<QLineEdit *>(QStringLiteral("productSearch"));
    QTest::keyClicks(field, typed);
    QCOMPARE(f.count("GET", "/products"), 1);
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(f.count("GET", "/products"), 2);
    // For text of spaces the whole query is empty, not a search key without a value.
    QCOMPARE(f.last("GET", "/products").rawQuery, query);
    QCOMPARE(screen->controller()->searchText(), typed.trimmed());
}

// No categories, no filter; after a load that brings some, the filter lists "Parent > Child" and
// choosing one sends it.
void ProductsScreenTest::filterAppearsWithCategoriesAndNarrows()
{
    CatalogFixture f;
    Json snack = CatalogFixture::product("p1", "Chips");
    // The id holds a space so that the filter request below has something to encode. No tree is
    // loaded yet, so the card cannot name the category and its details stay empty.
    snack["categoryId"] = "c 2";
    f.products.push_back(snack);
    ProductsScreen *screen = showLoadedProducts(f);
    QVERIFY(screen);
    auto *filter = screen->findChild<QComboBox *>(QStringLiteral("categoryFilter"));
    QVERIFY(!filter->isVisible());
    QCOMPARE(screen->model()->index(0).data(ProductListModel::DetailsRole).toString(), QString());

    {
        // The server reads the tree on a thread of its own, hence the lock. Tools has no children
        // key at all, which must read like an empty list.
        std::lock_guard lock(f.mutex);
        f.tree = Json::parse(R"([{"id":"c1","name":"Food","parentId":null,"children":[
            {"id":"c 2","name":"Snacks","parentId":"c1","children":[]}]},
            {"id":"c3","name":"Tools","parentId":null}])");
    }
    // Return in the empty search field serves as a reload, which reads the categories again.
    QTest::keyClick(screen->findChild<QLineEdit *>(QStringLiteral("productSearch")), Qt::Key_Return);
    QTRY_VERIFY(filter->isVisible());
    QStringList items;
    for (int i = 0; i < filter->count(); ++i)
        items.append(filter->itemText(i));
    // The tree is listed depth first, a parent before its children, which puts "Food > Snacks" at
    // index 2.
    QCOMPARE(items, (QStringList{"All categories", "Food", "Food > Snacks", "Tools"}));
    QCOMPARE(screen->model()->index(0).data(ProductListModel::DetailsRole).toString(), QStringLiteral("Food > Snacks"));

    const int before = f.count("GET", "/products");
    filter->setCurrentIndex(2);
    Q_EMIT filter->activated(2);
    QTRY_COMPARE(f.count("GET", "/products"), before + 1);
    QCOMPARE(f.last("GET", "/products").rawQuery, QByteArray("categoryId=c+2"));
    // This load has read the categories again; the chosen entry must still be the current one
    // afterwards.
    QTRY_VERIFY(!screen->controller()->isLoading());
    QCOMPARE(filter->currentText(), QStringLiteral("Food > Snacks"));
}

void ProductsScreenTest::cardTexts_data()
{
    QTest::addColumn<QByteArray>("changes");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QStringList>("badges");
    QTest::addColumn<QString>("details");
    const QStringList none;
    // Whole quantities show no decimals, 12 as "12", and fractions show two, 2.5 as "2.50". Unit
    // u1 is written pcs, and an id that matches no unit adds nothing.
    QTest::newRow("whole stock with a unit") << QByteArray(R"({"stockQty":12,"unitId":"u1"})") << "12 pcs in stock"
                                             << none << "";
    QTest::newRow("fraction without a unit") << QByteArray(R"({"stockQty":2.5})") << "2.50 in stock" << none << "";
    QTest::newRow("unknown unit shows none") << QByteArray(R"({"stockQty":1,"unitId":"gone"})") << "1 in stock"
                                             << none << "";
    QTest::newRow("below zero, negative")
        << QByteArray(R"({"stockQty":-3,"isNegativeStock":true})") << "-3 in stock" << QStringList{"Negative stock"}
        << "";
    QTest::newRow("inactive and negative")
        << QByteArray(R"({"stockQty":-1,"isActive":false,"isNegativeStock":true})") << "-1 in stock"
        << QStringList{"Inactive", "Negative stock"} << "";
    QTest::newRow("low and negative: negative only")
        << QByteArray(R"({"stockQty":-1,"isLowStock":true,"isNegativeStock":true})") << "-1 in stock"
        << QStringList{"Negative stock"} << "";
    QTest::newRow("low") << QByteArray(R"({"stockQty":2,"isLowStock":true,"sku":"TEA-1","hsnSacCode":"0902"})")
                         << "2 in stock" << QStringList{"Low stock"} << "SKU TEA-1 · HSN/SAC 0902";
    QTest::newRow("empty SKU left out") << QByteArray(R"({"sku":"","hsnSacCode":"0902"})") << "4 in stock" << none
                                        << "HSN/SAC 0902";
}

void ProductsScreenTest::cardTexts()
{
    QFETCH(QByteArray, changes);
    QFETCH(QString, stock);
    QFETCH(QStringList, badges);
    QFETCH(QString, details);
    CatalogFixture f;
    Json product = CatalogFixture::product("p1", "Assam Tea");
    // Only the row's keys are overwritten; the rest keep the fixture's values, such as a stock of
    // 4 and the price, which no row changes.
    product.update(Json::parse(changes.toStdString()));
    f.products.push_back(product);
    ProductsScreen *screen = showLoadedProducts(f);
    QVERIFY(screen);
    const QModelIndex index = screen->model()->index(0);
    QCOMPARE(index.data(ProductListModel::StockRole).toString(), stock);
    QCOMPARE(index.data(ProductListModel::PriceRole).toString(), QStringLiteral("₹12.50"));
    QStringList shown;
    // Badges arrive as ints and are turned into texts in order, so a row also fixes which badge
    // comes first.
    for (int badge : index.data(ProductListModel::BadgesRole).value<QList<int>>())
        shown.append(ProductListModel::badgeText(ProductBadge(badge)));
    QCOMPARE(shown, badges);
    QCOMPARE(index.data(ProductListModel::DetailsRole).toString(), details);
}

// View rights: no header action, only the stock-history button, and a sheet without its form.
void ProductsScreenTest::viewOnlyMemberSeesOnlyStockHistory()
{
    // Both rights go through the same steps, so the manager's round shows that what a viewer lacks
    // is there otherwise.
    for (const auto rights : {CatalogFixture::Rights::Manage, CatalogFixture::Rights::View}) {
        const bool manage = rights == CatalogFixture::Rights::Manage;
        CatalogFixture f(rights);
        f.products.push_back(CatalogFixture::product("p1", "Assam Tea"));
        ProductsScreen *screen = showLoadedProducts(f);
    QVERIFY(screen);
        // For a viewer the buttons exist but are hidden, so the lookup by name still finds them.
        QCOMPARE(screen->findChild<QPushButton *>(QStringLiteral("addProductButton"))->isVisible(), manage);
        QCOMPARE(screen->findChild<QPushButton *>(QStringLiteral("bulkImportButton"))->isVisible(), manage);
        // A manager gets four actions; a viewer keeps only 0, the stock history clicked below.
        const QList<int> expected = manage ? QList<int>{0, 1, 2, 3} : QList<int>{0};
        QCOMPARE(actionsOf(screen, 0), expected);

        clickAction(screen, 0, ProductCardAction::StockHistory);
        StockHistorySheet *sheet = nullptr;
        // The extra parentheses make the assignment one condition, repeated at each poll until the
        // sheet is there.
        QTRY_VERIFY((sheet = f.navigator()->topContent()->findChild<StockHistorySheet *>()));
        QTRY_VERIFY(!sheet->isLoading());
        QCOMPARE(sheet->findChild<QWidget *>(QStringLiteral("adjustmentForm"))->isVisible(), manage);
        QCOMPARE(hasLabel(sheet, QStringLiteral("Stock history — Assam Tea")), true);
    }
}

// The cards take the focus and read as they show; Enter runs a viewer's only action and lists a
// manager's four by name.
void ProductsScreenTest::keyboardReachesACardsActions()
{
    for (const auto rights : {CatalogFixture::Rights::Manage, CatalogFixture::Rights::View}) {
        CatalogFixture f(rights);
        Json product = CatalogFixture::product("p1", "Assam Tea");
        product.update(Json::parse(R"({"stockQty":2,"isLowStock":true,"unitId":"u1","sku":"TEA-1"})"));
        f.products.push_back(product);
        ProductsScreen *screen = showLoadedProducts(f);
        QVERIFY(screen);
        QListView *list = screen->listView();
        // Nothing has been selected yet. Taking the focus must make the first card current, or
        // Return would have nothing to act on.
        list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list->hasFocus());
        const QModelIndex card = list->currentIndex();
        QCOMPARE(card.row(), 0);
        QCOMPARE(card.data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Assam Tea, Low stock, ₹12.50, 2 pcs in stock, SKU TEA-1"));

        QTest::keyClick(list, Qt::Key_Return);
        if (rights == CatalogFixture::Rights::Manage) {
            // The key press has already returned, so the menu must open without a nested event
            // loop; a blocking one would stop the test here.
            auto *menu = list->findChild<QMenu *>(QStringLiteral("rowActionsMenu"));
            QVERIFY(menu);
            QStringList names;
            for (const QAction *entry : menu->actions())
                names.append(entry->text());
            QCOMPARE(names, QStringList({"Stock history", "Edit", "Duplicate product", "Delete"}));
            // The first entry takes the manager where Return took the viewer directly, so the
            // check below holds for both.
            menu->actions().first()->trigger();
        }
        StockHistorySheet *sheet = nullptr;
        QTRY_VERIFY((sheet = f.navigator()->topContent()->findChild<StockHistorySheet *>()));
    }
}

// A deletion the back-end refuses shows its message in a snack bar and keeps the card.
void ProductsScreenTest::refusedDeletionShowsTheMessage()
{
    CatalogFixture f;
    // The slash tests the path encoding: the request carries p%2F1 as one segment, while the
    // server matches the decoded /products/p/1.
    f.products.push_back(CatalogFixture::product("p/1", "Assam Tea"));
    f.server.onJson("DELETE", "/products/p/1", 422, R"({"message":"This product has sales and cannot be deleted"})");
    ProductsScreen *screen = showLoadedProducts(f);
    QVERIFY(screen);
    clickAction(screen, 0, ProductCardAction::Delete);
    ConfirmDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = qobject_cast<ConfirmDialog *>(f.navigator()->topContent())));
    QVERIFY(hasLabel(dialog, QStringLiteral("This will permanently delete \"Assam Tea\".")));
    dialog->confirmButton()->click();
    QTRY_COMPARE(f.snackBarText(), QStringLiteral("This product has sales and cannot be deleted"));
    QCOMPARE(f.last("DELETE", "/products/p/1").target, QByteArray("/products/p%2F1"));
    QCOMPARE(screen->model()->rowCount(), 1);
    // The deletion has ended, though in vain, so the card must no longer be marked as being
    // deleted.
    QVERIFY(!screen->model()->index(0).data(ProductListModel::DeletingRole).toBool());
}

// While a deletion runs its button does nothing; "Cancel" sends nothing.
void ProductsScreenTest::deletionRunsOnceAtATime()
{
    CatalogFixture f;
    f.products.push_back(CatalogFixture::product("p1", "Assam Tea"));
    // The handler blocks until the gate opens, which keeps the deletion running while the test
    // clicks again.
    f.server.on("DELETE", "/products/p1", [&f](const httplib::Request &, httplib::Response &res) {
        f.gate.wait();
        res.status = 204;
    });
    ProductsScreen *screen = showLoadedProducts(f);
    QVERIFY(screen);

    clickAction(screen, 0, ProductCardAction::Delete);
    ConfirmDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = qobject_cast<ConfirmDialog *>(f.navigator()->topContent())));
    dialog->cancelButton()->click();
    QTRY_COMPARE(f.navigator()->routeCount(), 1);

    clickAction(screen, 0, ProductCardAction::Delete);
    QTRY_VERIFY((dialog = qobject_cast<ConfirmDialog *>(f.navigator()->topContent())));
    dialog->confirmButton()->click();
    QTRY_VERIFY(screen->model()->index(0).data(ProductListModel::DeletingRole).toBool());
    // Waits until the request sits in the handler, so that the next click falls in the middle of
    // the deletion.
    QTRY_COMPARE(f.gate.waiting(), 1);
    // A dialog would open before the click returns.
    clickAction(screen, 0, ProductCardAction::Delete);
    QCOMPARE(f.navigator()->routeCount(), 1);
    {
        // The list is emptied before the gate opens. The other way round, the reload after the
        // deletion could still read the old product.
        std::lock_guard lock(f.mutex);
        f.products = Json::array();
    }
    f.gate.open();
    QTRY_COMPARE(screen->model()->rowCount(), 0);
    // One request for three clicks: the cancelled one and the one made during the deletion sent
    // none.
    QCOMPARE(f.count("DELETE", "/products/p1"), 1);
    QCOMPARE(f.snackBarText(), QString());
}

// Global search's product hit pushes "Products" with the screen in a store scope of its own.
void ProductsScreenTest::productSearchHitOpensTheProductsPage()
{
    CatalogFixture f;
    f.products.push_back(CatalogFixture::product("p1", "Assam Tea"));
    // A bare widget is the place to open from, so the products screen found later can only come
    // from the hit.
    auto *context = f.show(new QWidget);
    QVERIFY(appSearchHitOpeners(f.store())
                .open(context, SearchResultItem{QStringLiteral("PRODUCT"), "p1", "Assam Tea", std::nullopt}));
    TitledPage *page = nullptr;
    QTRY_VERIFY((page = qobject_cast<TitledPage *>(f.navigator()->topContent())));
    QCOMPARE(page->title(), QStringLiteral("Products"));
    auto *scope = qobject_cast<OrganizationScope *>(page->body());
    QVERIFY(scope);
    // Addresses are compared: the page must use the fixture's own controller, not another one with
    // equal data.
    QCOMPARE(&scope->controller(), f.organization.get());
    auto *screen = scope->findChild<ProductsScreen *>();
    QVERIFY(screen);
    QTRY_COMPARE(screen->model()->rowCount(), 1);
}

void ProductsScreenTest::importReloadsOnlyWhenProductsChanged_data()
{
    QTest::addColumn<std::optional<ImportResult>>("result");
    QTest::addColumn<int>("reloads");
    QTest::newRow("closed before a run") << std::optional<ImportResult>() << 0;
    // The second and third numbers are the created and updated rows. Both are 0 here, so the list
    // is still current although the import ran and reported an error.
    QTest::newRow("0 created, 0 updated")
        << std::optional(ImportResult{2, 0, 0, 2, {{2, QStringLiteral("Name is required")}}}) << 0;
    QTest::newRow("1 created") << std::optional(ImportResult{2, 1, 0, 1, {{3, QStringLiteral("Name is required")}}})
                               << 1;
    QTest::newRow("1 updated") << std::optional(ImportResult{1, 0, 1, 0, {}}) << 1;
}

// "Bulk import" opens the wizard for products; the list reloads only when the import created or
// updated a product.
void ProductsScreenTest::importReloadsOnlyWhenProductsChanged()
{
    QFETCH(std::optional<ImportResult>, result);
    QFETCH(int, reloads);
    CatalogFixture f;
    f.products.push_back(CatalogFixture::product("p1", "Assam Tea"));
    QStringList opened;
    // Takes the wizard's place: it notes what it was asked to open and answers with the row's
    // result. opened is captured by reference so that the test can read it after the click.
    const ImportOpener opener = [&opened, result](const QWidget *, QString entity, QString label) {
        opened << entity + QLatin1Char('/') + label;
        return importAnswer(result);
    };
    ProductsScreen *screen = showLoadedProducts(f, opener);
    QVERIFY(screen);
    // The base for the last check, which then counts only what the import caused: loads + 1 or
    // loads + 0.
    const int loads = f.count("GET", "/products");
    screen->findChild<QPushButton *>(QStringLiteral("bulkImportButton"))->click();
    QCOMPARE(opened, QStringList{"products/Products"});
    // The opener answers at once, so a reload has started by now or never will.
    QCOMPARE(screen->controller()->isLoading(), reloads > 0);
    QTRY_VERIFY(!screen->controller()->isLoading());
    QCOMPARE(f.count("GET", "/products"), loads + reloads);
}

TESSALY_TEST(ProductsScreenTest)
