#include "stock_report_screens_test.h"

#include "core/api/json.h"
#include "features/reports/report_stat_card.h"
#include "features/reports/report_table.h"
#include "features/reports/stock_summary_screen.h"
#include "report_fixture.h"
#include "report_screen_session.h"
#include "support/inspected_pdf.h"
#include "support/test_main.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

const QString stockSummaryPath = QStringLiteral("/reports/stock-summary");

Json stockSummaryRowJson(const char *name, const Json &category, double qty, double cost, bool low, bool negative)
{
    return {{"productId", std::string("p-") + name},
            {"productName", name},
            {"sku", nullptr},
            {"categoryName", category},
            {"stockQty", qty},
            {"purchasePrice", 1},
            {"sellingPrice", 2},
            {"stockValueAtCost", cost},
            {"stockValueAtSelling", cost * 2},
            {"isLowStock", low},
            {"isNegativeStock", negative}};
}

Json stockSummaryJson(Json rows, qint64 low = 0, qint64 negative = 0, qint64 products = 2)
{
    return {{"rows", std::move(rows)},
            {"totalProducts", products},
            {"totalStockQty", 10.5},
            {"totalStockValueAtCost", 1000.5},
            {"totalStockValueAtSelling", 2001},
            {"lowStockCount", low},
            {"negativeStockCount", negative}};
}

Json stockSummaryTwoRows()
{
    return Json::array({stockSummaryRowJson("Rice", "Grocery", 12.5, 12.5, false, false),
                        stockSummaryRowJson("Milk", nullptr, -2, 0, true, true)});
}

QByteArray stockReply(const Json &json)
{
    return QByteArray::fromStdString(json.dump());
}

QStringList stockRowTexts(const ReportTable *table, int row, int role = Qt::DisplayRole)
{
    QStringList texts;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        texts << table->model()->index(row, column).data(role).toString();
    return texts;
}

// The cards shown, as "label value".
QStringList stockShownCards(const StockSummaryScreen *screen)
{
    QStringList shown;
    for (const ReportStatCard *card : screen->cards()) {
        if (card->isVisibleTo(screen))
            shown << card->labelText()->text() + QLatin1Char(' ') + card->valueLabel()->text();
    }
    return shown;
}

} // namespace

// No selector, and the report and both files are asked for without a query.
void StockReportScreensTest::stockSummaryAsksWithoutPeriod()
{
    ReportScreenSession<StockSummaryScreen> s;
    s.server.onJson("GET", stockSummaryPath, 200, stockReply(stockSummaryJson(stockSummaryTwoRows())));
    s.server.on("GET", stockSummaryPath + "/export.csv",
                [](const httplib::Request &, httplib::Response &res) { ReportFixture::reply(res, 200, "a,b", "text/csv"); });
    s.server.on("GET", stockSummaryPath + "/export.xlsx", [](const httplib::Request &, httplib::Response &res) {
        ReportFixture::reply(res, 200, "PK\x03\x04", "application/octet-stream");
    });
    s.open();
    QTRY_VERIFY(s.shown("reportShowing"));
    QVERIFY(!s.screen->selector());
    QVERIFY(!s.child("reportPeriodSelector"));
    s.child<QPushButton>("exportCsvButton")->click();
    QTRY_COMPARE(s.files.saved.size(), 1);
    s.child<QPushButton>("exportExcelButton")->click();
    QTRY_COMPARE(s.files.saved.size(), 2);
    QCOMPARE(s.files.saved.at(0).suggestedName, QStringLiteral("stock-summary.csv"));
    QCOMPARE(s.files.saved.at(1).suggestedName, QStringLiteral("stock-summary.xlsx"));
    QStringList targets;
    for (const RecordedRequest &request : s.server.requests()) {
        if (request.path.startsWith(stockSummaryPath))
            targets << QString::fromLatin1(request.target);
    }
    QCOMPARE(targets, (QStringList{stockSummaryPath, stockSummaryPath + "/export.csv", stockSummaryPath + "/export.xlsx"}));
}

// Nothing stands above the error: it and "Retry" take the whole body, and "Retry" asks again.
void StockReportScreensTest::stockSummaryFailedFirstLoadFillsTheBody()
{
    ReportScreenSession<StockSummaryScreen> s;
    s.server.onJson("GET", stockSummaryPath, 200, "{}");
    s.open();
    QTRY_VERIFY(s.shown("reportFailed"));
    QVERIFY(!s.shown("reportShowing"));
    QCOMPARE(s.child<QLabel>("reportError")->text(), QStringLiteral("Failed to load the stock summary."));
    const QWidget *failed = s.child("reportFailed");
    QCOMPARE(failed->mapTo(s.screen, QPoint(0, 0)).y(), 0);
    QVERIFY(failed->height() >= s.screen->height() - 2);

    s.server.onJson("GET", stockSummaryPath, 200, stockReply(stockSummaryJson(stockSummaryTwoRows())));
    s.child<QPushButton>("reportRetry")->click();
    QTRY_VERIFY(s.shown("reportShowing"));
    QCOMPARE(s.screen->table()->model()->rowCount(), 2);
}

void StockReportScreensTest::stockSummaryCards_data()
{
    QTest::addColumn<qint64>("low");
    QTest::addColumn<qint64>("negative");
    QTest::addColumn<QStringList>("cards");
    const QStringList four{"Total Products 40", "Total Stock Qty 10.50", "Value (Cost) ₹1000.50",
                           "Value (Selling) ₹2001.00"};
    QTest::newRow("no warnings") << qint64(0) << qint64(0) << four;
    QTest::newRow("low only") << qint64(3) << qint64(0) << (four + QStringList{"Low Stock 3"});
    QTest::newRow("both") << qint64(4) << qint64(2) << (four + QStringList{"Low Stock 4", "Negative Stock 2"});
}

// The counts' cards appear only above 0 and in the error colour; the products card counts what
// the back-end counted while the heading counts the rows sent.
void StockReportScreensTest::stockSummaryCards()
{
    QFETCH(qint64, low);
    QFETCH(qint64, negative);
    QFETCH(QStringList, cards);
    ReportScreenSession<StockSummaryScreen> s;
    s.server.onJson("GET", stockSummaryPath, 200, stockReply(stockSummaryJson(stockSummaryTwoRows(), low, negative, 40)));
    s.open();
    QTRY_VERIFY(s.shown("reportShowing"));
    QCOMPARE(stockShownCards(s.screen), cards);
    QCOMPARE(s.screen->heading()->text(), QStringLiteral("2 product(s)"));
    const AppTheme &theme = AppTheme::current();
    const auto valueColor = [&s](int card) {
        return s.screen->cards().at(card)->valueLabel()->palette().color(QPalette::WindowText);
    };
    QCOMPARE(valueColor(0), resolveTextColor(theme, AppTheme::TitleMedium, TextColor::Primary));
    QCOMPARE(valueColor(4), resolveTextColor(theme, AppTheme::TitleMedium, TextColor::Error));
    QCOMPARE(valueColor(5), resolveTextColor(theme, AppTheme::TitleMedium, TextColor::Error));
    for (const ReportStatCard *card : s.screen->cards())
        QVERIFY(card->minimumWidth() >= 140);
}

void StockReportScreensTest::stockSummaryRows_data()
{
    QTest::addColumn<bool>("low");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QString>("flag");
    QTest::newRow("neither") << false << false << QString();
    QTest::newRow("low") << true << false << QStringLiteral("Low stock");
    QTest::newRow("negative") << false << true << QStringLiteral("Negative stock");
    QTest::newRow("both: negative only") << true << true << QStringLiteral("Negative stock");
}

// A row's cells: "Uncategorized" without a category, quantities with two decimals in the plain
// colour even below zero, money with "₹", and one flag at most.
void StockReportScreensTest::stockSummaryRows()
{
    QFETCH(bool, low);
    QFETCH(bool, negative);
    QFETCH(QString, flag);
    ReportScreenSession<StockSummaryScreen> s;
    const Json rows = Json::array({stockSummaryRowJson("Milk", nullptr, -2, 12.5, low, negative)});
    s.server.onJson("GET", stockSummaryPath, 200, stockReply(stockSummaryJson(rows)));
    s.open();
    QTRY_VERIFY(s.shown("reportShowing"));
    const ReportTable *table = s.screen->table();
    QCOMPARE(stockRowTexts(table, 0), (QStringList{"Milk", "Uncategorized", "-2.00", "₹12.50", "₹25.00", ""}));
    QCOMPARE(stockRowTexts(table, 0, Qt::AccessibleTextRole).at(5), flag);
    const QModelIndex qty = table->model()->index(0, 2);
    QCOMPARE(qty.data(Qt::ForegroundRole).value<QColor>(),
             resolveTextColor(AppTheme::current(), AppTheme::BodyMedium, TextColor::Role));
    QCOMPARE(qty.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
    const QVariant icon = table->model()->index(0, 5).data(Qt::DecorationRole);
    QCOMPARE(icon.isValid(), !flag.isEmpty());
    if (!flag.isEmpty()) {
        // Both flags share the error colour; only the shape tells them apart.
        const QImage image = icon.value<QPixmap>().toImage();
        QCOMPARE(image.size(), QSize(16, 16));
    }
}

// No rows: "0 product(s)" over the headings alone.
void StockReportScreensTest::stockSummaryWithoutProducts()
{
    ReportScreenSession<StockSummaryScreen> s;
    s.server.onJson("GET", stockSummaryPath, 200, stockReply(stockSummaryJson(Json::array(), 0, 0, 0)));
    s.open();
    QTRY_VERIFY(s.shown("reportShowing"));
    QCOMPARE(s.screen->heading()->text(), QStringLiteral("0 product(s)"));
    QVERIFY(s.screen->table()->view()->isVisibleTo(s.screen));
    QCOMPARE(s.screen->table()->model()->rowCount(), 0);
    QVERIFY(!s.screen->table()->emptyLabel()->isVisibleTo(s.screen));
}

void StockReportScreensTest::stockSummarySavesItsPdf()
{
    ReportScreenSession<StockSummaryScreen> s;
    s.server.onJson("GET", stockSummaryPath, 200, stockReply(stockSummaryJson(stockSummaryTwoRows())));
    s.open();
    QTRY_VERIFY(s.shown("reportShowing"));
    s.child<QPushButton>("exportPdfButton")->click();
    QTRY_COMPARE(s.files.saved.size(), 1);
    QCOMPARE(s.files.saved.at(0).suggestedName, QStringLiteral("stock-summary.pdf"));
    const QString text = InspectedPdf(s.files.saved.at(0).bytes).pageText(0).simplified();
    QVERIFY(text.contains(QStringLiteral("As of today")));
    QVERIFY(text.contains(QStringLiteral("Milk Uncategorized -2.00 0.00 0.00")));
    QVERIFY(text.contains(QStringLiteral("Negative Stock Items 0")));
    QVERIFY(!text.contains(QStringLiteral("₹")));
    QTRY_COMPARE(s.snack(), QStringLiteral("stock-summary.pdf downloaded."));
}

TESSALY_TEST(StockReportScreensTest)
