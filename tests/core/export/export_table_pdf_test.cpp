#include "export_table_pdf_test.h"

#include "core/api/type_error.h"
#include "core/export/export_repository.h"
#include "core/export/simple_table_pdf_builder.h"

#include "support/inspected_pdf.h"
#include "support/test_main.h"

#include <QTest>

namespace {

ExportTable exportTableOf(const char *json)
{
    return ExportTable::fromJson(parseJson(json));
}

} // namespace

// Cells come straight from the JSON reply: its kind decides the text.
void ExportTablePdfTest::cellText_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("text");
    QTest::newRow("null") << QByteArray("null") << QString();
    QTest::newRow("true") << QByteArray("true") << QStringLiteral("Yes");
    QTest::newRow("false") << QByteArray("false") << QStringLiteral("No");
    QTest::newRow("fraction") << QByteArray("12.5") << QStringLiteral("12.50");
    QTest::newRow("whole integer") << QByteArray("100") << QStringLiteral("100");
    QTest::newRow("whole decimal") << QByteArray("100.0") << QStringLiteral("100.00");
    QTest::newRow("negative rounding to zero") << QByteArray("-0.001") << QStringLiteral("0.00");
    QTest::newRow("large decimal, no separators") << QByteArray("1234567.891") << QStringLiteral("1234567.89");
    QTest::newRow("text") << QByteArray(R"("abc")") << QStringLiteral("abc");
    QTest::newRow("array") << QByteArray("[1, 2]") << QStringLiteral("[1,2]");
    QTest::newRow("object") << QByteArray(R"({"a": null})") << QStringLiteral(R"({"a":null})");
}

void ExportTablePdfTest::cellText()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, text);
    QCOMPARE(exportCellText(parseJson(json)), text);
}

void ExportTablePdfTest::tableNeedsBothKeys_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("no rows") << QByteArray(R"({"headers":["A"]})");
    QTest::newRow("no headers") << QByteArray(R"({"rows":[]})");
    QTest::newRow("row not an array") << QByteArray(R"({"headers":["A"],"rows":[1]})");
    QTest::newRow("header not text") << QByteArray(R"({"headers":[1],"rows":[]})");
}

void ExportTablePdfTest::tableNeedsBothKeys()
{
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(TypeError, ExportTable::fromJson(parseJson(json)));
}

void ExportTablePdfTest::emptyTableIsLandscapeWithHeadersOnly()
{
    const InspectedPdf pdf(buildSimpleTablePdf(QStringLiteral("Exported 2025-03-06"),
                                               exportTableOf(R"({"headers":["Name","Phone"],"rows":[]})"),
                                               QStringLiteral("Customers")));
    QVERIFY(pdf.isReady());
    QCOMPARE(pdf.pageCount(), 1);
    const QSizeF size = pdf.pageSize(0);
    QVERIFY(qAbs(size.width() - 841.89) < 0.5);
    QVERIFY(qAbs(size.height() - 595.28) < 0.5);
    const QString text = pdf.flatText();
    for (const char *expected : {"Customers", "Exported 2025-03-06", "Name", "Phone", "Page 1 of 1"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
}

// No row limit: a long table runs over pages with its header row on each, and a short row is
// padded rather than shifting the columns.
void ExportTablePdfTest::everyRowIsPrinted()
{
    ExportTable table;
    table.headers = {QStringLiteral("Item"), QStringLiteral("Qty"), QStringLiteral("Active")};
    for (int i = 1; i <= 400; ++i)
        table.rows.append(QList<Json>{Json(QStringLiteral("Row %1").arg(i).toStdString()), Json(i), Json(i % 2 == 0)});
    table.rows.append(QList<Json>{Json("Short row")});
    const InspectedPdf pdf(buildSimpleTablePdf(QStringLiteral("Exported 2025-03-06"), table, QStringLiteral("Products")));
    QVERIFY(pdf.isReady());
    const int pages = pdf.pageCount();
    QVERIFY(pages > 1);
    QCOMPARE(pdf.pagesContaining(QStringLiteral("Active")), pages);
    QVERIFY(pdf.pageText(pages - 1).contains(QStringLiteral("Page %1 of %1").arg(pages)));
    const QString text = pdf.flatText();
    for (const char *expected : {"Row 1 1 No", "Row 400 400 Yes", "Short row"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
}

void ExportTablePdfTest::pathEncodesTheFormat()
{
    QCOMPARE(ExportRepository::path(QStringLiteral("products"), QStringLiteral("csv")),
             QStringLiteral("/export/products?format=csv"));
    QCOMPARE(ExportRepository::path(QStringLiteral("bills"), QStringLiteral("a b&c")),
             QStringLiteral("/export/bills?format=a+b%26c"));
}

TESSALY_TEST(ExportTablePdfTest)
