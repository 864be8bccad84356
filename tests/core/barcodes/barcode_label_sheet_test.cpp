#include "barcode_label_sheet_test.h"

#include "core/barcodes/barcode_pdf_builder.h"
#include "platform/errors/app_error.h"

#include "support/inspected_pdf.h"
#include "support/test_main.h"

#include <QImage>
#include <QTest>

namespace {

QList<BarcodeEntry> entries(int count)
{
    QList<BarcodeEntry> list;
    for (int i = 1; i <= count; ++i) {
        BarcodeEntry entry{QStringLiteral("b%1").arg(i), QStringLiteral("LBL-%1").arg(i, 3, 10, QLatin1Char('0')),
                           std::nullopt, std::nullopt};
        if (i % 2) {
            entry.productId = QStringLiteral("p%1").arg(i);
            entry.productName = QStringLiteral("Item %1").arg(i);
        }
        list.append(entry);
    }
    return list;
}

bool hasDarkPixel(const QImage &image, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

} // namespace

void BarcodeLabelSheetTest::pagesHoldTwentyOneLabels_data()
{
    QTest::addColumn<int>("labels");
    QTest::addColumn<int>("pages");
    QTest::newRow("21 fill one page") << 21 << 1;
    QTest::newRow("the 22nd starts page 2") << 22 << 2;
    QTest::newRow("43 need three") << 43 << 3;
}

void BarcodeLabelSheetTest::pagesHoldTwentyOneLabels()
{
    QFETCH(int, labels);
    QFETCH(int, pages);
    const InspectedPdf pdf(buildBarcodeLabelSheet(entries(labels)).save());
    QVERIFY(pdf.isReady());
    QCOMPARE(pdf.pageCount(), pages);
    QCOMPARE(pdf.pageSize(0).toSize(), QSize(595, 842));
    QCOMPARE(pdf.pageContaining(QStringLiteral("LBL-021")), 0);
    if (labels > 21)
        QCOMPARE(pdf.pageContaining(QStringLiteral("LBL-022")), 1);
    // Three across: the seventh label starts the third row under the first (rows 100 + 8 apart).
    const QRectF first = pdf.textBounds(0, QStringLiteral("LBL-001"));
    const QRectF seventh = pdf.textBounds(0, QStringLiteral("LBL-007"));
    const QRectF second = pdf.textBounds(0, QStringLiteral("LBL-003"));
    QVERIFY(qAbs(first.left() - seventh.left()) < 1);
    QVERIFY(qAbs(seventh.top() - first.top() - 216) < 1);
    QVERIFY(qAbs(second.left() - first.left() - 336) < 1);
}

void BarcodeLabelSheetTest::pngShowsTheFirstSheetOnly()
{
    const QImage twentyTwo = QImage::fromData(rasterizeFirstPageToPng(buildBarcodeLabelSheet(entries(22))), "PNG");
    const QImage twentyOne = QImage::fromData(rasterizeFirstPageToPng(buildBarcodeLabelSheet(entries(21))), "PNG");
    QVERIFY(!twentyTwo.isNull());
    QVERIFY(qAbs(twentyTwo.width() - 1240) <= 2);
    QVERIFY(qAbs(twentyTwo.height() - 1754) <= 2);
    // The 22nd label went to page 2, which the PNG leaves out.
    QCOMPARE(twentyTwo.convertToFormat(QImage::Format_RGB32), twentyOne.convertToFormat(QImage::Format_RGB32));
}

void BarcodeLabelSheetTest::labelWithoutNameHasTallerBars()
{
    BarcodeEntry named{QStringLiteral("b1"), QStringLiteral("8901725133016"), QStringLiteral("p1"), QStringLiteral("Atta")};
    BarcodeEntry free = named;
    free.productId.reset();
    free.productName.reset();
    const InspectedPdf withName(buildBarcodeLabelSheet({named}).save());
    const InspectedPdf withoutName(buildBarcodeLabelSheet({free}).save());
    const QRectF valueWithName = withName.textBounds(0, named.value);
    const QRectF valueWithoutName = withoutName.textBounds(0, free.value);
    QVERIFY(!valueWithName.isEmpty() && !valueWithoutName.isEmpty());
    // The value sits under the bars: lower by about the name line's height when there is no name.
    QVERIFY2(valueWithoutName.top() - valueWithName.top() > 6, qPrintable(QString::number(valueWithoutName.top())));
    QVERIFY(valueWithoutName.bottom() < 20 + 100 - 8 + 0.5);
}

void BarcodeLabelSheetTest::longNameStaysOnOneLineInsideTheLabel()
{
    const QString name = QStringLiteral("Extra long product name that keeps going well past the edge of the label");
    const BarcodeEntry entry{QStringLiteral("b1"), QStringLiteral("LONG-1"), QStringLiteral("p1"), name};
    const InspectedPdf pdf(buildBarcodeLabelSheet({entry}).save());
    const QRectF start = pdf.textBounds(0, QStringLiteral("Extra long"));
    QVERIFY(!start.isEmpty());
    QVERIFY2(start.height() < 12, "one line of 8 pt");
    // Nothing is drawn in the gap right of the label (x 180 to 188 pt) at any height of the label.
    const double dpi = 144;
    const double scale = dpi / 72;
    const QImage page = pdf.render(0, dpi);
    const QRect gap(int(181 * scale), int(20 * scale), int(6 * scale), int(100 * scale));
    QVERIFY(!hasDarkPixel(page, gap));
    QVERIFY(hasDarkPixel(page, QRect(int(150 * scale), int(start.top() * scale), int(28 * scale), int(8 * scale))));
}

void BarcodeLabelSheetTest::valueCode128CannotCarryFailsTheSheet()
{
    const BarcodeEntry legacy{QStringLiteral("b1"), QStringLiteral("हल्दी-001"), std::nullopt, std::nullopt};
    QVERIFY_THROWS_EXCEPTION(AppError, buildBarcodeLabelSheet({legacy}));
}

TESSALY_TEST(BarcodeLabelSheetTest)
