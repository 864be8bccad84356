#include "ui/theme/app_theme.h"
#include "ui/widgets/row_widget_view.h"
#include "ui/widgets/widget_row_keys.h"
#include "support/accessibility_recorder.h"
#include "support/test_main.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A document card as the lists build them: number and amount as labels, an icon button named by
// its tooltip, a text button.
QWidget *documentRow(int row)
{
    auto *card = new QWidget;
    auto *line = new QHBoxLayout(card);
    auto *text = new QVBoxLayout;
    text->addWidget(new QLabel(QStringLiteral("QT-%1").arg(row, 4, 10, QLatin1Char('0'))));
    text->addWidget(new QLabel(QStringLiteral("₹1180.00 · Pending")));
    auto *hidden = new QLabel(QStringLiteral("never shown"));
    hidden->hide();
    text->addWidget(hidden);
    line->addLayout(text, 1);
    auto *convert = new QToolButton;
    convert->setObjectName(QStringLiteral("convertButton"));
    convert->setToolTip(QStringLiteral("Convert to bill"));
    line->addWidget(convert);
    auto *view = new QToolButton;
    view->setObjectName(QStringLiteral("viewButton"));
    view->setText(QStringLiteral("View"));
    line->addWidget(view);
    card->setFixedHeight(60);
    return card;
}

// The same card, named as it is built, as a row with a name of its own would be.
QWidget *namedDocumentRow(int row)
{
    QWidget *card = documentRow(row);
    card->setAccessibleName(QStringLiteral("Quotation QT-%1").arg(row, 4, 10, QLatin1Char('0')));
    return card;
}

QAccessibleInterface *findByName(QAccessibleInterface *face, const QString &name)
{
    if (!face)
        return nullptr;
    if (face->text(QAccessible::Name) == name)
        return face;
    for (int i = 0; i < face->childCount(); ++i) {
        if (QAccessibleInterface *found = findByName(face->child(i), name))
            return found;
    }
    return nullptr;
}

// A field, the list and a button, as a page has them, with the window active.
struct TabbedRows {
    explicit TabbedRows(int rows)
    {
        auto *column = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        column->addWidget(before);
        view = new RowWidgetView(documentRow, &window);
        view->setModel(&model);
        column->addWidget(view);
        after = new QPushButton(QStringLiteral("After"), &window);
        column->addWidget(after);
        window.resize(600, 400);
        window.show();
        window.activateWindow();
        model.setRowCount(rows);
    }

    // Where the focus goes at each press of key, from the focused widget.
    QList<QWidget *> stops(Qt::Key key, Qt::KeyboardModifiers modifiers, int presses) const
    {
        QList<QWidget *> out;
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            out << QApplication::focusWidget();
        }
        return out;
    }

    QWidget *row(int index) const { return view->indexWidget(model.index(index, 0)); }
    QWidget *button(int index, const char *name) const { return row(index)->findChild<QWidget *>(name); }

    QWidget window;
    QStandardItemModel model{0, 1};
    QLineEdit *before;
    RowWidgetView *view;
    QPushButton *after;
};

} // namespace

class RowWidgetViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::light().apply(*qApp); }

    // Each row is an item of the list in the accessibility tree, named by its labels, with its
    // controls inside it; each button names the row it acts on; the model carries the row's text.
    void rowsAreInTheAccessibilityTree()
    {
        QWidget window;
        QStandardItemModel model(0, 1);
        auto *view = new RowWidgetView(documentRow, &window);
        view->setModel(&model);
        (new QVBoxLayout(&window))->addWidget(view);
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        model.setRowCount(200);
        QTRY_VERIFY(view->builtCount() > 0);

        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(view);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 200);

        QAccessibleInterface *first = list->child(0);
        QVERIFY(first);
        QCOMPARE(first->role(), QAccessible::ListItem);
        QCOMPARE(first->text(QAccessible::Name), QStringLiteral("QT-0000, ₹1180.00 · Pending"));
        QCOMPARE(first->parent(), list);
        QCOMPARE(list->indexOfChild(first), 0);
        QCOMPARE(model.index(0, 0).data(Qt::DisplayRole).toString(), first->text(QAccessible::Name));
        QCOMPARE(model.index(0, 0).data(Qt::AccessibleTextRole).toString(), first->text(QAccessible::Name));

        QAccessibleInterface *convert = findByName(first, QStringLiteral("Convert to bill, QT-0000"));
        QVERIFY(convert);
        QCOMPARE(convert->role(), QAccessible::Button);
        QCOMPARE(convert->object()->objectName(), QStringLiteral("convertButton"));
        QVERIFY(findByName(first, QStringLiteral("View, QT-0000")));

        // A row far below the view is built when a screen reader asks for it.
        const int far = 150;
        QVERIFY(view->indexWidget(model.index(far, 0)) == nullptr);
        QAccessibleInterface *farRow = list->child(far);
        QVERIFY(farRow);
        QCOMPARE(farRow->text(QAccessible::Name), QStringLiteral("QT-0150, ₹1180.00 · Pending"));
        QCOMPARE(list->indexOfChild(farRow), far);
        QVERIFY(findByName(farRow, QStringLiteral("Convert to bill, QT-0150")));
        QVERIFY(list->child(200) == nullptr);
    }

    // The list is one Tab stop: Tab reaches the current row, read whole, then that row's own
    // buttons, then what follows the list; the other rows' buttons are not in the way.
    void aListOfRowsIsOneTabStop()
    {
        TabbedRows t(40);
        QVERIFY(QTest::qWaitForWindowActive(&t.window));
        QTRY_VERIFY(t.view->builtCount() > 3);
        t.before->setFocus(Qt::TabFocusReason);
        QCOMPARE(t.stops(Qt::Key_Tab, Qt::NoModifier, 5),
                 (QList<QWidget *>{t.row(0), t.button(0, "convertButton"), t.button(0, "viewButton"), t.after, t.before}));
        // Back from the button after the list: the current row, then the field before it.
        t.after->setFocus(Qt::TabFocusReason);
        QCOMPARE(t.stops(Qt::Key_Backtab, Qt::ShiftModifier, 2), (QList<QWidget *>{t.row(0), t.before}));

        // The focused row is what a screen reader reads: an item of the list named by its labels.
        t.row(0)->setFocus(Qt::TabFocusReason);
        QAccessibleInterface *focused = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        QCOMPARE(focused->role(), QAccessible::ListItem);
        QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("QT-0000, ₹1180.00 · Pending"));
        QVERIFY(focused->state().focused);
        QCOMPARE(focused->parent(), QAccessible::queryAccessibleInterface(t.view));
    }

    // Reaching the list by Tab or Shift+Tab is heard once, on its current row: the list passes the
    // focus on without being heard as the last place the focus went.
    void reachingTheListIsHeardOnceOnItsRow_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::newRow("Tab") << true;
        QTest::newRow("Shift+Tab") << false;
    }

    void reachingTheListIsHeardOnceOnItsRow()
    {
        QFETCH(bool, forward);
        TabbedRows t(10);
        QVERIFY(QTest::qWaitForWindowActive(&t.window));
        QTRY_VERIFY(t.view->builtCount() > 3);
        (forward ? static_cast<QWidget *>(t.before) : t.after)->setFocus(Qt::TabFocusReason);
        AccessibilityRecorder heard;
        QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                        forward ? Qt::NoModifier : Qt::ShiftModifier);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), t.row(0));
        QVERIFY2(heard.focusNames() == QStringList{QStringLiteral("QT-0000, ₹1180.00 · Pending")},
                 qPrintable(heard.transcript()));
    }

    // Arrows move the current row, and Tab then goes into that row's buttons; End reaches the
    // last row even when it was not built.
    void arrowsMoveTheCurrentRow_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("row");
        QTest::newRow("Down") << QList<int>{Qt::Key_Down} << 1;
        QTest::newRow("Down twice, Up") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << 1;
        QTest::newRow("Up on the first row stays") << QList<int>{Qt::Key_Up} << 0;
        QTest::newRow("End") << QList<int>{Qt::Key_End} << 299;
        QTest::newRow("End, Home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0;
        // -1: as many rows as the view shows.
        QTest::newRow("Page Down") << QList<int>{Qt::Key_PageDown} << -1;
    }

    void arrowsMoveTheCurrentRow()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, row);
        TabbedRows t(300);
        QVERIFY(QTest::qWaitForWindowActive(&t.window));
        QTRY_VERIFY(t.view->builtCount() > 3);
        t.before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(t.before, Qt::Key_Tab);
        for (int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        if (row < 0)
            row = t.view->height() / t.row(0)->height();
        QCOMPARE(t.view->keys()->currentRow(), row);
        QCOMPARE(QApplication::focusWidget(), t.row(row));
        QVERIFY(t.view->viewport()->rect().intersects(t.row(row)->geometry()));
        QCOMPARE(t.stops(Qt::Key_Tab, Qt::NoModifier, 2),
                 (QList<QWidget *>{t.button(row, "convertButton"), t.button(row, "viewButton")}));
        // Up from a row's button goes to the row above.
        if (row > 0) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QCOMPARE(QApplication::focusWidget(), t.row(row - 1));
        }
    }

    // The context-menu key, Shift+F10 or Enter on a row list its buttons by name; an entry
    // presses that row's button.
    void rowActionsAreReachedFromTheRow()
    {
        TabbedRows t(10);
        QVERIFY(QTest::qWaitForWindowActive(&t.window));
        QTRY_VERIFY(t.view->builtCount() > 3);
        int converted = -1;
        for (int row = 0; row < t.view->builtCount(); ++row)
            connect(static_cast<QToolButton *>(t.button(row, "convertButton")), &QToolButton::clicked, &t.window,
                    [&converted, row] { converted = row; });
        t.row(2)->setFocus(Qt::TabFocusReason);
        for (const auto &[key, modifiers] : {std::pair{Qt::Key_Menu, Qt::NoModifier},
                                             std::pair{Qt::Key_F10, Qt::ShiftModifier},
                                             std::pair{Qt::Key_Return, Qt::NoModifier}}) {
            QTest::keyClick(t.row(2), key, modifiers);
            QMenu *menu = t.view->keys()->menu();
            QVERIFY(menu);
            QTRY_VERIFY(menu->isVisible());
            QStringList entries;
            for (const QAction *entry : menu->actions())
                entries << entry->text();
            QCOMPARE(entries, (QStringList{"Convert to bill", "View"}));
            menu->close();
        }
        QTest::keyClick(t.row(2), Qt::Key_Menu);
        t.view->keys()->menu()->actions().constFirst()->trigger();
        QCOMPARE(converted, 2);
    }

    // End onto the last row, and then a next page arrives: the current row moves onto the first
    // new row, where the user was going.
    void aNextPageTakesTheCurrentRowOn()
    {
        TabbedRows t(10);
        QVERIFY(QTest::qWaitForWindowActive(&t.window));
        QTRY_VERIFY(t.view->builtCount() > 3);
        t.before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(t.before, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QCOMPARE(QApplication::focusWidget(), t.row(9));
        t.model.setRowCount(20);
        QTRY_COMPARE(QApplication::focusWidget(), t.row(10));
        QCOMPARE(t.view->keys()->currentRow(), 10);
        // A page that comes without a key asking for it leaves the current row alone.
        t.model.setRowCount(30);
        QCOMPARE(QApplication::focusWidget(), t.row(10));
    }

    // Rows that come again while the page lies disabled beneath a dialog (a list reloaded after a
    // payment was saved or a quotation converted), or that name themselves as they are built,
    // are still the list's named items: asked for as they were placed, they must not be read as
    // nameless panes from then on.
    void reloadedRowsKeepTheirNames_data()
    {
        QTest::addColumn<bool>("beneathADialog");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("named");
        QTest::newRow("replaced beneath a dialog") << true << "replace" << false;
        QTest::newRow("reset beneath a dialog") << true << "reset" << false;
        QTest::newRow("first rows beneath a dialog") << true << "first" << false;
        QTest::newRow("replaced in view") << false << "replace" << false;
        QTest::newRow("named as built, replaced") << false << "replace" << true;
    }

    void reloadedRowsKeepTheirNames()
    {
        QFETCH(bool, beneathADialog);
        QFETCH(QString, how);
        QFETCH(bool, named);
        AccessibilityRecorder heard;
        QWidget window;
        auto *page = new QWidget(&window);
        (new QVBoxLayout(&window))->addWidget(page);
        QStandardItemModel model(0, 1);
        auto *view = new RowWidgetView(named ? namedDocumentRow : documentRow, page);
        view->setModel(&model);
        (new QVBoxLayout(page))->addWidget(view);
        window.resize(600, 400);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        if (how != QLatin1String("first"))
            model.setRowCount(5);

        page->setEnabled(!beneathADialog);
        if (how == QLatin1String("reset")) {
            model.clear();
            model.setColumnCount(1);
        } else {
            model.removeRows(0, model.rowCount());
        }
        model.setRowCount(5);
        page->setEnabled(true);
        QTRY_COMPARE(view->builtCount(), 5);

        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(view);
        for (int row = 0; row < 5; ++row) {
            QAccessibleInterface *item = list->child(row);
            QVERIFY(item);
            QCOMPARE(item->role(), QAccessible::ListItem);
            const QString number = QStringLiteral("QT-%1").arg(row, 4, 10, QLatin1Char('0'));
            QCOMPARE(item->text(QAccessible::Name), named ? QStringLiteral("Quotation ") + number
                                                          : number + QStringLiteral(", ₹1180.00 · Pending"));
            QCOMPARE(item->parent(), list);
            QCOMPARE(list->indexOfChild(item), row);
        }
        // Heard as the user reaches a row.
        heard.clear();
        view->indexWidget(model.index(2, 0))->setFocus(Qt::TabFocusReason);
        QVERIFY2(!heard.focusMoves().isEmpty(), qPrintable(heard.transcript()));
        const HeardEvent onRow = heard.focusMoves().constLast();
        QCOMPARE(onRow.role, QAccessible::ListItem);
        QCOMPARE(onRow.name, named ? QStringLiteral("Quotation QT-0002") : QStringLiteral("QT-0002, ₹1180.00 · Pending"));
        QVERIFY2(heard.suspects().isEmpty(), qPrintable(heard.transcript()));
    }

    // Rows built again (a row's state changed) keep the keyboard on the same row.
    void rebuiltRowsKeepTheFocus()
    {
        TabbedRows t(10);
        QVERIFY(QTest::qWaitForWindowActive(&t.window));
        QTRY_VERIFY(t.view->builtCount() > 3);
        t.row(3)->setFocus(Qt::TabFocusReason);
        t.model.removeRows(0, 10);
        t.model.setRowCount(10);
        QTRY_VERIFY(t.row(3));
        QCOMPARE(QApplication::focusWidget(), t.row(3));
    }
};

TESSALY_TEST(RowWidgetViewTest)
#include "row_widget_view_test.moc"
