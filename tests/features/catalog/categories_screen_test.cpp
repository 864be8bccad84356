#include "categories_screen_test.h"

#include "catalog_fixture.h"

#include "support/test_main.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/confirm_dialog.h"
#include "features/categories/categories_screen.h"
#include "features/categories/category_name_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

const char *const foodTree = R"([{"id":"c1","name":"Food","parentId":null,"children":[
    {"id":"c2","name":"Snacks","parentId":"c1","children":[
        {"id":"c9","name":"Chips","parentId":"c2","children":null}]}]},
    {"id":"c3","name":"Tools","parentId":null}])";

CategoriesScreen *showLoadedCategories(CatalogFixture &f)
{
    auto *screen = f.show(new CategoriesScreen(f.store()));
    const bool loaded =
        QTest::qWaitFor([&] { return screen->controller() && !screen->controller()->isLoading(); });
    return loaded ? screen : nullptr;
}

QStringList visibleNames(const QWidget *screen)
{
    QStringList names;
    for (const QLabel *label : screen->findChildren<QLabel *>(QStringLiteral("categoryName"))) {
        if (label->isVisibleTo(screen->window()))
            names.append(label->text());
    }
    return names;
}

// The tool button with toolTip on the row that shows name.
QToolButton *button(const QWidget *screen, const QString &name, const QString &toolTip)
{
    for (const QLabel *label : screen->findChildren<QLabel *>(QStringLiteral("categoryName"))) {
        if (label->text() != name)
            continue;
        for (QToolButton *b : label->parentWidget()->findChildren<QToolButton *>()) {
            if (b->toolTip() == toolTip)
                return b;
        }
    }
    return nullptr;
}

CategoryNameDialog *openDialog(CatalogFixture &f, QAbstractButton *opener)
{
    opener->click();
    CategoryNameDialog *dialog = nullptr;
    [&] { QTRY_VERIFY((dialog = qobject_cast<CategoryNameDialog *>(f.navigator()->topContent()))); }();
    return dialog;
}

QString dialogTitle(const QWidget *dialog)
{
    return dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text();
}

} // namespace

// Two levels: a grandchild in the reply is not shown.
void CategoriesScreenTest::treeShowsTwoLevels()
{
    CatalogFixture f;
    f.tree = Json::parse(foodTree);
    CategoriesScreen *screen = showLoadedCategories(f);
    QVERIFY(screen);
    QCOMPARE(visibleNames(screen), (QStringList{"Food", "Snacks", "Tools"}));
    QVERIFY(button(screen, "Food", "Add sub-category"));
    QVERIFY(!button(screen, "Snacks", "Add sub-category"));
    QVERIFY(button(screen, "Snacks", "Rename"));
    QVERIFY(button(screen, "Snacks", "Delete"));
    // A screen reader hears which category each of the many alike buttons acts on.
    QCOMPARE(button(screen, "Snacks", "Delete")->accessibleName(), QStringLiteral("Delete, Snacks"));
    QCOMPARE(button(screen, "Food", "Add sub-category")->accessibleName(), QStringLiteral("Add sub-category, Food"));
}

void CategoriesScreenTest::addSubCategorySendsTheParent()
{
    CatalogFixture f;
    f.tree = Json::parse(foodTree);
    f.server.onJson("POST", "/categories", 201, R"({"id":"c4","name":"Drinks","parentId":"c1","children":[]})");
    CategoriesScreen *screen = showLoadedCategories(f);
    QVERIFY(screen);
    CategoryNameDialog *dialog = openDialog(f, button(screen, "Food", "Add sub-category"));
    QCOMPARE(dialogTitle(dialog), QStringLiteral("Add sub-category to \"Food\""));
    QCOMPARE(dialog->nameField()->text(), QString());
    QTest::keyClicks(dialog->nameField()->lineEdit(), QStringLiteral("  Drinks "));
    dialog->saveButton()->click();
    QTRY_COMPARE(f.count("GET", "/categories"), 2);
    QCOMPARE(f.last("POST", "/categories").body, QByteArray(R"({"name":"Drinks","parentId":"c1"})"));
}

void CategoriesScreenTest::addTopLevelSendsOnlyTheName()
{
    CatalogFixture f;
    f.server.on("POST", "/categories", [&f](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(f.mutex);
        f.tree = Json::parse(R"([{"id":"c1","name":"Food","parentId":null,"children":[]}])");
        res.status = 201;
        res.set_content(f.tree[0].dump(), "application/json");
    });
    CategoriesScreen *screen = showLoadedCategories(f);
    QVERIFY(screen);
    QVERIFY(screen->findChild<QWidget *>(QStringLiteral("emptyState"))->isVisible());
    CategoryNameDialog *dialog = openDialog(f, screen->findChild<QPushButton *>(QStringLiteral("addCategoryButton")));
    QCOMPARE(dialogTitle(dialog), QStringLiteral("Add category"));
    QTest::keyClicks(dialog->nameField()->lineEdit(), QStringLiteral("Food"));
    dialog->saveButton()->click();
    QTRY_COMPARE(visibleNames(screen), QStringList{"Food"});
    QCOMPARE(f.last("POST", "/categories").body, QByteArray(R"({"name":"Food"})"));
}

// The unchanged name goes to the back-end all the same, and the tree is read again.
void CategoriesScreenTest::sameNameRenameStillSends()
{
    CatalogFixture f;
    f.tree = Json::parse(foodTree);
    f.server.onJson("PATCH", "/categories/c2", 200, R"({"id":"c2","name":"Snacks","parentId":"c1","children":[]})");
    CategoriesScreen *screen = showLoadedCategories(f);
    QVERIFY(screen);
    CategoryNameDialog *dialog = openDialog(f, button(screen, "Snacks", "Rename"));
    QCOMPARE(dialogTitle(dialog), QStringLiteral("Rename category"));
    QCOMPARE(dialog->nameField()->text(), QStringLiteral("Snacks"));
    dialog->saveButton()->click();
    QTRY_COMPARE(f.count("GET", "/categories"), 2);
    QCOMPARE(f.last("PATCH", "/categories/c2").body, QByteArray(R"({"name":"Snacks"})"));
}

void CategoriesScreenTest::blankNameIsRefused()
{
    CatalogFixture f;
    f.tree = Json::parse(foodTree);
    CategoriesScreen *screen = showLoadedCategories(f);
    QVERIFY(screen);
    CategoryNameDialog *dialog = openDialog(f, button(screen, "Tools", "Rename"));
    dialog->nameField()->lineEdit()->clear();
    QTest::keyClicks(dialog->nameField()->lineEdit(), QStringLiteral("   "));
    dialog->saveButton()->click();
    QCOMPARE(dialog->nameField()->errorText(), QStringLiteral("Enter a name"));
    QCOMPARE(f.navigator()->topContent(), dialog);
    dialog->cancelButton()->click();
    QTRY_COMPARE(f.navigator()->routeCount(), 1);
    QCOMPARE(f.count("PATCH", "/categories/c3"), 0);
}

// The confirmation names the node; a refusal shows the back-end's message and keeps the tree.
void CategoriesScreenTest::refusedDeletionShowsTheMessage()
{
    CatalogFixture f;
    f.tree = Json::parse(foodTree);
    f.server.onJson("DELETE", "/categories/c1", 422, R"({"message":"Category has products"})");
    CategoriesScreen *screen = showLoadedCategories(f);
    QVERIFY(screen);
    button(screen, "Food", "Delete")->click();
    ConfirmDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = qobject_cast<ConfirmDialog *>(f.navigator()->topContent())));
    QCOMPARE(dialogTitle(dialog), QStringLiteral("Delete category?"));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogText"))->text(),
             QStringLiteral("This will permanently delete \"Food\"."));
    dialog->confirmButton()->click();
    QTRY_COMPARE(f.snackBarText(), QStringLiteral("Category has products"));
    QCOMPARE(visibleNames(screen), (QStringList{"Food", "Snacks", "Tools"}));
    QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("loadFailure"))->isVisible());
}

// A tree that could not be read is not "No categories yet": the error shows with "Retry".
void CategoriesScreenTest::failedLoadShowsErrorWithRetry()
{
    CatalogFixture f;
    f.server.onJson("GET", "/categories", 500, R"({"message":"Categories are unavailable"})");
    CategoriesScreen *screen = showLoadedCategories(f);
    QVERIFY(screen);
    QVERIFY(screen->findChild<QWidget *>(QStringLiteral("loadFailure"))->isVisible());
    QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("errorLine"))->text(),
             QStringLiteral("Categories are unavailable"));
    QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("emptyState"))->isVisible());

    f.tree = Json::parse(foodTree);
    f.serve("/categories", [&f] { return f.tree; });
    screen->findChild<QPushButton *>(QStringLiteral("retryButton"))->click();
    QTRY_COMPARE(visibleNames(screen), (QStringList{"Food", "Snacks", "Tools"}));
    QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("loadFailure"))->isVisible());
}

void CategoriesScreenTest::viewOnlyMemberSeesNames()
{
    CatalogFixture f(CatalogFixture::Rights::View);
    f.tree = Json::parse(foodTree);
    CategoriesScreen *screen = showLoadedCategories(f);
    QVERIFY(screen);
    QCOMPARE(visibleNames(screen), (QStringList{"Food", "Snacks", "Tools"}));
    QVERIFY(!screen->findChild<QPushButton *>(QStringLiteral("addCategoryButton"))->isVisible());
    QVERIFY(screen->findChildren<QToolButton *>().isEmpty());
}

TESSALY_TEST(CategoriesScreenTest)
