/*
 * Checks the report widgets one by one, with literal data and no server: the value colour of a
 * tile, the wrapping of a summary card, the split of the charts row, the cut product names and the
 * note box. Each widget takes AppTheme::current() and is read back through its accessors, palette
 * or geometry. Tests that depend on layout show the widget and wait until it is exposed before
 * they measure, and use the QTRY macros where a layout or tooltip may settle later.
 */
#include "report_pattern_test.h"

#include "features/reports/report_charts_row.h"
#include "features/reports/report_note_box.h"
#include "features/reports/report_product_names_delegate.h"
#include "features/reports/report_summary_card.h"
#include "features/reports/report_table.h"
#include "features/shared/report_stat_tile.h"
#include "support/test_main.h"
#include "ui/charts/donut_chart.h"
#include "ui/charts/trend_bar_chart.h"
#include "ui/theme/app_card.h"
#include "ui/widgets/label_factory.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QToolTip>

namespace {

// Reads WindowText because that is the palette role a QLabel paints its plain text with.
QColor patternValueColor(const ReportStatTile &tile)
{
    return tile.valueLabel()->palette().color(QPalette::WindowText);
}

} // namespace

void ReportPatternTest::statTileColourRule_data()
{
    QTest::addColumn<bool>("emphasised");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("color");
    QTest::newRow("emphasised positive") << true << 12.5 << int(TextColor::Primary);
    QTest::newRow("emphasised zero") << true << 0.0 << int(TextColor::Primary);
    // -0.004 rounds to 0.00 at two decimals, so the sign of the raw number must not decide the
    // colour.
    QTest::newRow("emphasised, shown as 0.00") << true << -0.004 << int(TextColor::Primary);
    QTest::newRow("emphasised negative") << true << -5.0 << int(TextColor::Error);
    QTest::newRow("plain negative") << false << -5.0 << int(TextColor::Ink);
}

// An emphasised amount turns red only when it reads below zero; a plain one keeps the text colour,
// also after an emphasised text value took over again.
void ReportPatternTest::statTileColourRule()
{
    QFETCH(bool, emphasised);
    QFETCH(double, value);
    QFETCH(int, color);
    const AppTheme &theme = AppTheme::current();
    ReportStatTile tile(theme, QStringLiteral("Net"), emphasised);
    // The number and the text go in separately. "₹x" holds no number, so the colour can only come
    // from the value.
    tile.setAmount(value, QStringLiteral("₹x"));
    // The role must match the one the tile picks for its emphasis, since the expected colour is
    // resolved from it.
    const AppTheme::TextRole role = emphasised ? AppTheme::TitleLarge : AppTheme::TitleMedium;
    QCOMPARE(patternValueColor(tile), resolveTextColor(theme, role, TextColor(color)));
    QCOMPARE(tile.valueLabel()->text(), QStringLiteral("₹x"));
    QCOMPARE(tile.accessibleDescription(), QStringLiteral("₹x"));

    // A plain text carries no amount to judge, so after the -5.0 row this step must take the error
    // colour away again.
    tile.setValue(QStringLiteral("₹1.00"));
    QCOMPARE(patternValueColor(tile),
             resolveTextColor(theme, role, emphasised ? TextColor::Primary : TextColor::Ink));
}

// Tiles in order, the emphasised one larger; a narrow card puts them on more lines and grows.
void ReportPatternTest::summaryCardWrapsItsTiles()
{
    QWidget page;
    auto *card = new ReportSummaryCard(AppTheme::current(),
                                       {{QStringLiteral("Invoices"), false},
                                        {QStringLiteral("Total Tax"), false},
                                        {QStringLiteral("Grand Total"), true}},
                                       &page);
    ReportStatTile *first = card->tiles().at(0);
    ReportStatTile *total = card->tiles().at(2);
    card->setValues({QStringLiteral("12"), QStringLiteral("₹0.00"), QStringLiteral("₹1180.00")});
    QVERIFY(total->valueLabel()->font().pointSizeF() > first->valueLabel()->font().pointSizeF());
    QCOMPARE(total->valueLabel()->font().weight(), QFont::Bold);

    // No layout manages the card on this page, so the test gives it the height it asks for at that
    // width.
    card->resize(900, card->heightForWidth(900));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QPoint firstAt = first->mapTo(card, QPoint(0, 0));
    // The inset may be 16 or 17 px but has to be the same on both axes.
    QVERIFY2(firstAt.x() >= 16 && firstAt.x() <= 17 && firstAt.y() == firstAt.x(), qPrintable(QStringLiteral("%1,%2").arg(firstAt.x()).arg(firstAt.y())));
    QCOMPARE(total->y(), first->y());
    QVERIFY(total->x() > first->x());

    const int wide = card->heightForWidth(900);
    // Room for the first tile and 40 px more, too little to keep all three tiles on one line.
    const int narrow = card->heightForWidth(first->sizeHint().width() + 40);
    QVERIFY2(narrow > wide, qPrintable(QStringLiteral("%1 %2").arg(narrow).arg(wide)));
    card->resize(first->sizeHint().width() + 40, narrow);
    // Moving the tiles may need another turn of the event loop after the resize, so the check is
    // retried.
    QTRY_VERIFY(total->y() > first->y());
}

void ReportPatternTest::chartsRowSplitsAtItsOwnWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("across");
    // 839 and 840 pin the threshold from both sides; moving it means changing both rows.
    QTest::newRow("839: stacked") << 839 << false;
    QTest::newRow("840: side by side") << 840 << true;
    QTest::newRow("1200: side by side") << 1200 << true;
}

// The row's own width decides, not the window's: the row sits in a wider page with a margin.
void ReportPatternTest::chartsRowSplitsAtItsOwnWidth()
{
    QFETCH(int, width);
    QFETCH(bool, across);
    QWidget page;
    // In the 839 row the page is 1039 px wide, past the threshold, so a rule that looked at the
    // window would wrongly put the cards side by side.
    page.resize(width + 200, 900);
    auto *row = new ReportChartsRow(AppTheme::current(), QStringLiteral("By Payment Status"), &page);
    row->setData({{QStringLiteral("paid"), 100}}, {{QStringLiteral("01/03"), 100}});
    row->setGeometry(24, 24, width, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_COMPARE(row->isSideBySide(), across);
    const QRect donut = row->donutCard()->geometry();
    const QRect trend = row->trendCard()->geometry();
    if (across) {
        QCOMPARE(donut.top(), trend.top());
        // QRect::right() is the last pixel inside, hence the -1: a card at 0 with width 100 ends
        // at 99, and a neighbour at 116 leaves 116 - 99 - 1 = 16. The stacked case measures
        // bottom() the same way.
        QCOMPARE(trend.left() - donut.right() - 1, 16);
        // The trend card gets twice the donut's width, give or take a pixel. At 840, 824 px remain
        // beside the gap, and 275 and 549 miss the exact ratio by 1.
        QVERIFY2(qAbs(trend.width() - 2 * donut.width()) <= 1,
                 qPrintable(QStringLiteral("%1 %2").arg(donut.width()).arg(trend.width())));
        // Cards and gap add up to the whole width, so the row keeps no margin of its own.
        QCOMPARE(donut.width() + 16 + trend.width(), width);
    } else {
        QCOMPARE(donut.width(), width);
        QCOMPARE(trend.width(), width);
        QCOMPARE(trend.top() - donut.bottom() - 1, 16);
    }
}

// The slices and bars are handed over as sent; empty lists give the charts' empty states.
void ReportPatternTest::chartsRowKeepsTheReplyOrder()
{
    ReportChartsRow row(AppTheme::current(), QStringLiteral("By Payment Status"));
    row.setData({{QStringLiteral("unpaid"), 40}, {QStringLiteral("paid"), 60}},
                {{QStringLiteral("01/03"), 10}, {QStringLiteral("02/03"), 90}});
    // 10 + 90: the header adds up the bars it was given.
    QCOMPARE(row.trend()->headerText(), QStringLiteral("₹100.00 total"));
    QCOMPARE(row.trend()->toolTipText(0), QStringLiteral("01/03: ₹10.00"));
    QCOMPARE(row.donut()->shownSlices().size(), 2);
    QVERIFY(row.donut()->centerText().startsWith(QStringLiteral("₹")));

    // Set on the same row after real data, so the old slices and bars must go as well.
    row.setData({}, {});
    QVERIFY(row.trend()->isEmpty());
    QVERIFY(row.donut()->shownSlices().isEmpty());
}

// "—" for no products; a long list is cut to 200 px with the whole text in the tooltip, and the
// column is measured no wider than that.
void ReportPatternTest::productNamesCell()
{
    QCOMPARE(ReportProductNamesDelegate::cellText({}), QStringLiteral("—"));
    QCOMPARE(ReportProductNamesDelegate::cellText({QStringLiteral("Rice"), QStringLiteral("दाल")}),
             QStringLiteral("Rice, दाल"));

    QStringList names;
    // Thirty names of 24 characters or more are far longer than the cell allows.
    for (int i = 0; i < 30; ++i)
        names << QStringLiteral("Basmati rice 5 kg pack %1").arg(i);
    const QString whole = ReportProductNamesDelegate::cellText(names);
    ReportTable table(AppTheme::current(),
                      {{QStringLiteral("Invoice #")},
                       {QStringLiteral("Products"), false, ReportProductNamesDelegate::kTextWidth},
                       {QStringLiteral("Grand Total"), true}},
                      QStringLiteral("No sales in this period."));
    // The view does not take ownership of a delegate, so the table is its parent and deletes it.
    auto *delegate = new ReportProductNamesDelegate(&table);
    table.view()->setItemDelegateForColumn(1, delegate);
    table.setRows({{{QStringLiteral("INV-1")}, {whole}, {QStringLiteral("₹5.00")}},
                   {{QStringLiteral("INV-2")}, {ReportProductNamesDelegate::cellText({})}, {QStringLiteral("₹1.00")}}});
    table.resize(1600, 400);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    const QFontMetrics metrics(table.view()->font());
    // 600 is well above kTextWidth, so the cell's own limit must be what cuts the text; the short
    // "Rice" below comes back unchanged.
    const QString shown = ReportProductNamesDelegate::shownText(whole, metrics, 600);
    QVERIFY(shown.endsWith(QStringLiteral("…")));
    QVERIFY(metrics.horizontalAdvance(shown) <= ReportProductNamesDelegate::kTextWidth);
    QCOMPARE(ReportProductNamesDelegate::shownText(QStringLiteral("Rice"), metrics, 600), QStringLiteral("Rice"));
    // The measured column stays narrow; the spare width of the view goes to all three.
    QVERIFY(table.view()->columnWidth(1) < metrics.horizontalAdvance(whole) / 4);

    QTableView *view = table.view();
    const QPoint cell = view->visualRect(view->model()->index(0, 1)).center();
    // visualRect() gives viewport coordinates, and item views handle tooltips through their
    // viewport, so the event goes there with a matching global position. Sending it directly
    // spares the hover delay.
    QHelpEvent help(QEvent::ToolTip, cell, view->viewport()->mapToGlobal(cell));
    QApplication::sendEvent(view->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), whole);
    // The tooltip is shared by the whole application, so it is hidden before another test can read
    // it.
    QToolTip::hideText();
}

// The scope note wraps in a narrow box instead of widening it.
void ReportPatternTest::scopeNoteWrapsItsText()
{
    ReportNoteBox note(AppTheme::current(),
                       QStringLiteral("Cash and bank accounts only; transfers between them are not counted twice."),
                       ReportNoteBox::Tone::scope);
    note.resize(220, note.heightForWidth(220));
    note.show();
    QVERIFY(QTest::qWaitForWindowExposed(&note));
    QVERIFY(note.textLabel()->wordWrap());
    // With a right inset of 16 the last text pixel is 203; the bound admits 204, one pixel of
    // slack.
    QVERIFY(note.textLabel()->geometry().right() < 220 - 16 + 1);
    // The text has to start at 42 px, so changing one of these three parts in the box means
    // changing it here.
    QCOMPARE(note.textLabel()->geometry().left(), 16 + 18 + 8);
}

TESSALY_TEST(ReportPatternTest)
