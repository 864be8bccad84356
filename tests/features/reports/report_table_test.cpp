#include "report_table_test.h"

#include "features/reports/report_table.h"
#include "support/test_main.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

QList<ReportRow> reportTableRows(int count)
{
    QList<ReportRow> rows;
    for (int i = 0; i < count; ++i)
        rows.append({{QStringLiteral("INV-%1").arg(i)}, {QStringLiteral("₹%1.00").arg(i * 100)}});
    return rows;
}

int reportTableColumnsWidth(const QTableView *view)
{
    int width = 0;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        width += view->horizontalHeader()->sectionSize(c);
    return width;
}

} // namespace

// A narrow table spreads over its box; a wide one keeps its content widths and scrolls sideways.
void ReportTableTest::columnsFillTheWidth()
{
    ReportTable table(AppTheme::current(), {{QStringLiteral("Invoice #")}, {QStringLiteral("Total"), true}},
                      QStringLiteral("None."));
    table.resize(900, 400);
    table.setRows(reportTableRows(3));
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QTableView *view = table.view();
    QTRY_COMPARE(reportTableColumnsWidth(view), view->viewport()->width());
    QVERIFY(!view->horizontalScrollBar()->isVisible());

    table.resize(150, 400);
    QTRY_VERIFY(reportTableColumnsWidth(view) > view->viewport()->width());
    QTRY_VERIFY(view->horizontalScrollBar()->maximum() > 0);
}

void ReportTableTest::rowActivation_data()
{
    QTest::addColumn<bool>("activatable");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("click") << true << false;
    QTest::newRow("Enter") << true << true;
    QTest::newRow("click on a plain table") << false << false;
    QTest::newRow("Enter on a plain table") << false << true;
}

void ReportTableTest::rowActivation()
{
    QFETCH(bool, activatable);
    QFETCH(bool, byKey);
    ReportTable table(AppTheme::current(), {{QStringLiteral("Invoice #")}, {QStringLiteral("Total"), true}},
                      QStringLiteral("None."));
    table.setRowsActivatable(activatable);
    table.resize(600, 400);
    table.setRows(reportTableRows(4));
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QSignalSpy activated(&table, &ReportTable::rowActivated);
    QTableView *view = table.view();
    if (byKey) {
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, 0));
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Enter);
    } else {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 1)).center());
    }
    QCOMPARE(activated.size(), activatable ? 1 : 0);
    if (activatable)
        QCOMPARE(activated.at(0).at(0).toInt(), 2);
    // Never drawn as selected.
    QVERIFY(!view->selectionModel()->hasSelection());
}

TESSALY_TEST(ReportTableTest)
