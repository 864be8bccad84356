#include "painted_row_keys_test.h"

#include "ui/widgets/painted_row_keys.h"
#include "support/test_main.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QListView>
#include <QMenu>
#include <QStandardItemModel>
#include <QTest>

namespace {

// Row 0 offers one action, row 1 three (the last disabled), row 2 none; a run is kept as "row:position".
class RecordedRowActions : public PaintedRowActions {
public:
    QList<Action> rowActions(const QModelIndex &index) const override
    {
        switch (index.row()) {
        case 0:
            return {{QStringLiteral("Open")}};
        case 1:
            return {{QStringLiteral("Edit")}, {QStringLiteral("Tea & snacks")}, {QStringLiteral("Delete"), false}};
        default:
            return {};
        }
    }
    void runRowAction(const QModelIndex &index, int position) override
    {
        runs.append(QString::number(index.row()) + QLatin1Char(':') + QString::number(position));
    }

    QStringList runs;
};

struct PaintedRowsHarness {
    PaintedRowsHarness()
    {
        for (const QString &title : {QStringLiteral("Assam Tea"), QStringLiteral("Parle-G"), QStringLiteral("Salt")})
            model.appendRow(new QStandardItem(title));
        view.setModel(&model);
        view.resize(320, 240);
        keys = PaintedRowKeys::attach(&view, &actions);
        view.show();
        view.activateWindow();
        view.setFocus(Qt::TabFocusReason);
    }

    // The entries of the open menu as they read, disabled ones marked.
    QStringList menuEntries() const
    {
        QStringList out;
        if (!keys->menu() || !keys->menu()->isVisible())
            return out;
        for (QAction *entry : keys->menu()->actions())
            out.append(entry->text().replace(QStringLiteral("&&"), QStringLiteral("&"))
                       + (entry->isEnabled() ? QString() : QStringLiteral(" (off)")));
        return out;
    }

    QStandardItemModel model;
    QListView view;
    RecordedRowActions actions;
    PaintedRowKeys *keys = nullptr;
};

} // namespace

void PaintedRowKeysTest::keyOnARow_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<QStringList>("menu");
    const QStringList none;
    const QStringList threeEntries{"Edit", "Tea & snacks", "Delete (off)"};
    const Qt::KeyboardModifiers plain = Qt::NoModifier;
    QTest::newRow("Down to the next row") << 0 << int(Qt::Key_Down) << plain << 1 << none << none;
    QTest::newRow("Up to the row above") << 2 << int(Qt::Key_Up) << plain << 1 << none << none;
    QTest::newRow("Enter runs the only action") << 0 << int(Qt::Key_Return) << plain << 0 << QStringList{"0:0"} << none;
    QTest::newRow("keypad Enter as well") << 0 << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0
                                          << QStringList{"0:0"} << none;
    QTest::newRow("Enter lists several") << 1 << int(Qt::Key_Return) << plain << 1 << none << threeEntries;
    QTest::newRow("menu key lists even one") << 0 << int(Qt::Key_Menu) << plain << 0 << none << QStringList{"Open"};
    QTest::newRow("Shift+F10 lists them") << 1 << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1
                                          << none << threeEntries;
    QTest::newRow("F10 alone is not the menu") << 1 << int(Qt::Key_F10) << plain << 1 << none << none;
    QTest::newRow("Enter on a row without actions") << 2 << int(Qt::Key_Return) << plain << 2 << none << none;
}

void PaintedRowKeysTest::keyOnARow()
{
    QFETCH(int, startRow);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, currentRow);
    QFETCH(QStringList, runs);
    QFETCH(QStringList, menu);
    PaintedRowsHarness h;
    QVERIFY(QTest::qWaitForWindowExposed(&h.view));
    QCOMPARE(h.view.focusPolicy(), Qt::StrongFocus);
    h.view.setCurrentIndex(h.model.index(startRow, 0));
    QTest::keyClick(&h.view, Qt::Key(key), modifiers);
    QCOMPARE(h.view.currentIndex().row(), currentRow);
    QCOMPARE(h.actions.runs, runs);
    QCOMPARE(h.menuEntries(), menu);
    // Enter in the open menu runs its first entry.
    if (!menu.isEmpty()) {
        QTest::keyClick(h.keys->menu(), Qt::Key_Return);
        QCOMPARE(h.actions.runs, QStringList{QString::number(startRow) + QStringLiteral(":0")});
    }
}

// A right click lists the actions of the row under the pointer, makes it current, and an entry
// runs on that row.
void PaintedRowKeysTest::rightClickListsThatRowsActions()
{
    PaintedRowsHarness h;
    QVERIFY(QTest::qWaitForWindowExposed(&h.view));
    h.view.setCurrentIndex(h.model.index(0, 0));
    const QPoint point = h.view.visualRect(h.model.index(1, 0)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, point, h.view.viewport()->mapToGlobal(point));
    QApplication::sendEvent(h.view.viewport(), &click);
    QCOMPARE(h.menuEntries(), QStringList({"Edit", "Tea & snacks", "Delete (off)"}));
    QCOMPARE(h.view.currentIndex().row(), 1);
    h.keys->menu()->actions().at(1)->trigger();
    QCOMPARE(h.actions.runs, QStringList{"1:1"});

    // Below the last row there is nothing to list.
    h.keys->menu()->close();
    const QPoint below(4, h.view.viewport()->height() - 2);
    QContextMenuEvent empty(QContextMenuEvent::Mouse, below, h.view.viewport()->mapToGlobal(below));
    QApplication::sendEvent(h.view.viewport(), &empty);
    QCOMPARE(h.menuEntries(), QStringList());
}

void PaintedRowKeysTest::aNextPageTakesTheCurrentRowOn_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<int>("currentRow");
    // A list that pages appends its rows or replaces the model with the longer list.
    QTest::newRow("End, rows appended") << true << false << 3;
    QTest::newRow("End, model replaced") << true << true << 3;
    QTest::newRow("clicked onto the last row") << false << false << 2;
}

// End onto the last row, and then the next page comes: the current row moves onto its first row
// rather than staying behind (or going back to the top when the model is replaced).
void PaintedRowKeysTest::aNextPageTakesTheCurrentRowOn()
{
    QFETCH(bool, byKey);
    QFETCH(bool, reset);
    QFETCH(int, currentRow);
    PaintedRowsHarness h;
    QVERIFY(QTest::qWaitForWindowActive(&h.view));
    h.view.setFocus(Qt::TabFocusReason);
    QVERIFY(h.view.hasFocus());
    h.view.setCurrentIndex(h.model.index(0, 0));
    if (byKey) {
        QTest::keyClick(&h.view, Qt::Key_End);
    } else {
        const QPoint last = h.view.visualRect(h.model.index(2, 0)).center();
        QTest::mouseClick(h.view.viewport(), Qt::LeftButton, {}, last);
    }
    QCOMPARE(h.view.currentIndex().row(), 2);
    const QStringList next{"Tea", "Sugar"};
    if (reset) {
        QStringList all{"Assam Tea", "Parle-G", "Salt"};
        all << next;
        h.model.clear();
        for (const QString &title : std::as_const(all))
            h.model.appendRow(new QStandardItem(title));
    } else {
        for (const QString &title : next)
            h.model.appendRow(new QStandardItem(title));
    }
    QCOMPARE(h.view.currentIndex().row(), currentRow);
}

TESSALY_TEST(PaintedRowKeysTest)
