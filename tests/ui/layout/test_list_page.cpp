#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/auth/auth_controller.h"
#include "core/common/item_page.h"
#include "core/common/list_loader.h"
#include "ui/layout/list_page.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/search_field.h"
#include "ui/widgets/widget_row_keys.h"
#include "support/accessibility_recorder.h"
#include "support/in_memory_secure_store.h"
#include "support/test_main.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

struct PageRowItem {
    QString id;
};

// Answers at once: `rows` rows, or a failure while `failing` is set.
class InstantRowsLoader : public ListLoader<ItemPage<PageRowItem>> {
public:
    InstantRowsLoader(AuthController &auth, int rows)
        : ListLoader(auth, nullptr, Paging::None, QStringLiteral("Could not load the rows."))
        , m_rows(rows)
    {
    }

    bool failing = false;
    int requests = 0;
    // How many rows the next load gives.
    int rows() const { return m_rows; }
    void setRows(int rows) { m_rows = rows; }

private:
    Request request(std::optional<PageRequest>) const override
    {
        ++const_cast<InstantRowsLoader *>(this)->requests;
        return [failing = failing, rows = m_rows]() -> QCoro::Task<ItemPage<PageRowItem>> {
            if (failing)
                throw std::runtime_error("refused");
            QList<PageRowItem> items;
            for (int i = 0; i < rows; ++i)
                items.append(PageRowItem{QString::number(i)});
            co_return ItemPage<PageRowItem>::of(std::move(items));
        };
    }

    int m_rows;
};

// Pages of 20 rows out of 60, answered at once.
class PagedRowsLoader : public ListLoader<ItemPage<PageRowItem>> {
public:
    explicit PagedRowsLoader(AuthController &auth)
        : ListLoader(auth, nullptr, Paging::Pages, QStringLiteral("Could not load the rows."))
    {
    }

private:
    Request request(std::optional<PageRequest> page) const override
    {
        const int number = page ? page->page : 1;
        return [number]() -> QCoro::Task<ItemPage<PageRowItem>> {
            QList<PageRowItem> items;
            for (int i = (number - 1) * 20; i < number * 20; ++i)
                items.append(PageRowItem{QString::number(i)});
            co_return ItemPage<PageRowItem>{std::move(items), 60};
        };
    }
};

// A row as the lists build theirs: its text and two buttons.
QWidget *rowWithButtons(int row)
{
    auto *card = new QWidget;
    auto *line = new QHBoxLayout(card);
    line->addWidget(new QLabel(QStringLiteral("Row %1").arg(row)), 1);
    line->addWidget(new QPushButton(QStringLiteral("Open")));
    line->addWidget(new QPushButton(QStringLiteral("Delete")));
    card->setFixedHeight(60);
    return card;
}

// The loaders answer without a server: an auth controller for their signature only.
struct ListPageAuth {
    InMemorySecureStore secrets;
    AuthController auth{AuthRepository(ApiClient(createResilientClient(), QStringLiteral("http://127.0.0.1:9"))),
                        secrets};
};

// A page of rows named as every test here names them.
ListPage::Options listPageOptions(const QString &title, const QList<QWidget *> &actions = {})
{
    return {.title = title,
            .actions = actions,
            .listName = QStringLiteral("rowList"),
            .errorName = QStringLiteral("rowsError"),
            .loadingName = QStringLiteral("rowsLoading"),
            .emptyName = QStringLiteral("rowsEmpty"),
            .empty = {.icon = QStringLiteral("people"), .title = QStringLiteral("No rows")}};
}

struct ListPageFixture : ListPageAuth {
    InstantRowsLoader loader;
    QWidget window;
    ListPage *page;
    int built = 0;

    explicit ListPageFixture(int rows, bool failing = false)
        : loader(auth, rows)
    {
        loader.failing = failing;
        page = new ListPage(loader, listPageOptions(QStringLiteral("Rows")), &window);
        page->setWidgetRows([this](int row) {
            ++built;
            auto *button = new QPushButton(QStringLiteral("Row %1").arg(row));
            button->setFixedHeight(60);
            return button;
        });
        (new QVBoxLayout(&window))->addWidget(page);
        window.resize(800, 600);
        window.show();
    }
};

} // namespace

class ListPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::light().apply(*qApp); }

    // Of a long list only the rows near the view are built; scrolling down builds the rows that
    // come into view, and keeps those built.
    void rowsAreBuiltAsTheyComeIntoView()
    {
        ListPageFixture f(500);
        QTRY_VERIFY(f.built > 0);
        QCoreApplication::processEvents();
        auto *view = qobject_cast<RowWidgetView *>(f.page->listView());
        QVERIFY(view);
        const int first = view->builtCount();
        QVERIFY(first > 0);
        QVERIFY(first < 60);
        QScrollBar *bar = view->verticalScrollBar();
        bar->setValue(bar->maximum());
        QTRY_VERIFY(view->rowWidget(499) != nullptr);
        QVERIFY(view->builtCount() > first);
        QCOMPARE(view->model()->rowCount(), 500);
    }

    // A failed load shows the error line with "Try again" in place of the empty state; the
    // button loads again, and rows replace the error.
    void tryAgainReloads()
    {
        ListPageFixture f(3, true);
        QLabel *error = f.page->findChild<QLabel *>(QStringLiteral("rowsError"));
        QTRY_VERIFY(error->isVisibleTo(f.page));
        QCOMPARE(error->text(), QStringLiteral("Could not load the rows."));
        QVERIFY(!f.page->findChild<QWidget *>(QStringLiteral("rowsEmpty"))->isVisibleTo(f.page));
        QCOMPARE(f.loader.requests, 1);

        f.loader.failing = false;
        auto *retry = f.page->findChild<QPushButton *>(QStringLiteral("tryAgainButton"));
        QCOMPARE(retry->text(), QStringLiteral("Try again"));
        retry->click();
        QCOMPARE(f.loader.requests, 2);
        QTRY_VERIFY(!error->isVisibleTo(f.page));
        QVERIFY(f.page->listView()->isVisibleTo(f.page));
        QCOMPARE(f.page->listView()->model()->rowCount(), 3);
    }

    // Tab from the sidebar reaches the page's search field first, then its actions ("Bulk
    // import", "Add …"), then what follows the search.
    void searchIsTheFirstStop()
    {
        ListPageAuth session;
        AuthController &auth = session.auth;
        InstantRowsLoader loader(auth, 2);
        QWidget window;
        auto *sidebar = new QPushButton(QStringLiteral("Customers"), &window);
        auto *import = new QPushButton(QStringLiteral("Bulk import"));
        auto *add = new QPushButton(QStringLiteral("Add customer"));
        auto *page = new ListPage(loader, listPageOptions(QStringLiteral("Customers"), {import, add}), &window);
        QLineEdit *search = page->addSearchField(QStringLiteral("Search by name"), QStringLiteral("search"));
        auto *filter = new QPushButton(QStringLiteral("All"));
        page->addFilter(filter);
        auto *row = new QHBoxLayout(&window);
        row->addWidget(sidebar);
        row->addWidget(page);
        window.resize(900, 600);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        sidebar->setFocus(Qt::TabFocusReason);
        QList<QWidget *> stops;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            stops << QApplication::focusWidget();
        }
        QCOMPARE(stops, (QList<QWidget *>{search, import, add, filter}));
    }

    void aSearchIsHeardByItsCount_data()
    {
        QTest::addColumn<bool>("inFilterRow");
        QTest::newRow("the page's search field") << false;
        // As Products sets its search beside its category filter: it went unheard.
        QTest::newRow("a search in a filter row") << true;
    }

    // A search typed in the field is heard by the count it leaves in the subtitle, once its load
    // has answered, with the focus left in the field; a load nobody typed for says nothing.
    void aSearchIsHeardByItsCount()
    {
        QFETCH(bool, inFilterRow);
        ListPageAuth session;
        InstantRowsLoader loader(session.auth, 5);
        QWidget window;
        auto *page = new ListPage(loader, listPageOptions(QStringLiteral("Customers")), &window);
        QLineEdit *search = nullptr;
        if (inFilterRow) {
            auto *row = new QWidget;
            auto *rowLayout = new QHBoxLayout(row);
            search = new SearchField(AppTheme::current(), QStringLiteral("Search by name"), QStringLiteral("search"), row);
            rowLayout->addWidget(search);
            rowLayout->addWidget(new QPushButton(QStringLiteral("All categories"), row));
            page->addFilter(row);
        } else {
            search = page->addSearchField(QStringLiteral("Search by name"), QStringLiteral("search"));
        }
        page->setWidgetRows(rowWithButtons);
        // As the screens do: the field's text filters, the subtitle counts.
        QObject::connect(search, &QLineEdit::textChanged, &loader, [&loader](const QString &text) {
            loader.setRows(text.isEmpty() ? 5 : int(6 - text.size()));
            (void)loader.load();
        });
        QObject::connect(&loader, &ListLoaderBase::changed, page,
                         [&loader, page] { page->setSubtitle(ListPage::countText(loader.count(), QStringLiteral("customer"))); });
        (new QVBoxLayout(&window))->addWidget(page);
        window.resize(900, 600);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_COMPARE(loader.count(), qsizetype(5));
        search->setFocus();

        AccessibilityRecorder heard;
        (void)loader.load();
        QCoreApplication::processEvents();
        QVERIFY2(heard.spoken().filter(QStringLiteral("shown:")).isEmpty(), qPrintable(heard.transcript()));

        QTest::keyClicks(search, QStringLiteral("ab"));
        QTRY_COMPARE(loader.count(), qsizetype(4));
        QCoreApplication::processEvents();
        QCOMPARE(heard.spoken().filter(QStringLiteral("shown:")), QStringList{QStringLiteral("shown: 4 customer(s)")});
        QCOMPARE(QApplication::focusWidget(), search);
    }

    // The page's main action comes before the rows, and the rows are one stop (the current row
    // and its own buttons), however many rows there are: Tab goes round the page in a few presses.
    void theMainActionPrecedesTheRows()
    {
        ListPageAuth session;
        AuthController &auth = session.auth;
        InstantRowsLoader loader(auth, 55);
        QWidget window;
        auto *sidebar = new QPushButton(QStringLiteral("Quotations"), &window);
        auto *add = new QPushButton(QStringLiteral("New quotation"));
        auto *page = new ListPage(loader, listPageOptions(QStringLiteral("Quotations"), {add}), &window);
        RowWidgetView *rows = page->setWidgetRows(rowWithButtons);
        auto *line = new QHBoxLayout(&window);
        line->addWidget(sidebar);
        line->addWidget(page);
        window.resize(900, 600);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(rows->builtCount() > 3);
        QCOMPARE(QAccessible::queryAccessibleInterface(rows)->text(QAccessible::Name), QStringLiteral("Quotations"));
        sidebar->setFocus(Qt::TabFocusReason);
        QList<QWidget *> stops;
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            stops << QApplication::focusWidget();
        }
        QWidget *first = rows->rowWidget(0);
        const QList<QPushButton *> buttons = first->findChildren<QPushButton *>();
        QCOMPARE(stops, (QList<QWidget *>{add, first, buttons.at(0), buttons.at(1), sidebar}));
    }

    // End onto the last row loads the next page, and the current row moves onto its first row;
    // so does Page Down onto the last one.
    void endThatLoadsAPageMovesTheCurrentRow_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("End") << int(Qt::Key_End);
        QTest::newRow("Page Down") << int(Qt::Key_PageDown);
    }

    void endThatLoadsAPageMovesTheCurrentRow()
    {
        QFETCH(int, key);
        ListPageAuth session;
        AuthController &auth = session.auth;
        PagedRowsLoader loader(auth);
        QWidget window;
        auto *page = new ListPage(loader, listPageOptions(QStringLiteral("Customers")), &window);
        RowWidgetView *rows = page->setWidgetRows(rowWithButtons);
        (new QVBoxLayout(&window))->addWidget(page);
        window.resize(800, 600);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_COMPARE(rows->model()->rowCount(), 20);
        rows->rowWidget(0)->setFocus(Qt::TabFocusReason);
        // Page Down goes a page at a time: as many presses as it takes to reach the last row.
        while (rows->keys()->currentRow() < 19)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QTRY_COMPARE(rows->model()->rowCount(), 40);
        QTRY_COMPARE(rows->keys()->currentRow(), 20);
        QCOMPARE(QApplication::focusWidget(), rows->rowWidget(20));
    }
};

TESSALY_TEST(ListPageTest)
#include "test_list_page.moc"
