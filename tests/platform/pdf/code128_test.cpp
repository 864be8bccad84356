#include "code128_test.h"

#include "platform/pdf/code128_error.h"
#include "platform/pdf/code128_symbol.h"
#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_elements.h"
#include "platform/pdf/pdf_error.h"
#include "platform/ui/code128_view.h"
#include "support/inspected_pdf.h"
#include "support/test_main.h"

#include <QTest>

namespace {

// Dark runs along a pixel row: one per bar.
int darkRuns(const QImage &image, int y, int from, int to)
{
    int runs = 0;
    bool inRun = false;
    for (int x = from; x < to; ++x) {
        const bool dark = qGray(image.pixel(x, y)) < 128;
        if (dark && !inRun)
            ++runs;
        inRun = dark;
    }
    return runs;
}

int countPixels(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color)
                ++count;
        }
    }
    return count;
}

} // namespace

// A symbol 11 modules to the character, plus start, check and stop: set C packs two digits into
// one character, so a run of digits is far shorter than the same number of letters in set B.
void Code128Test::digitsUseCodeSetC_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("modules");
    QTest::newRow("eight digits, set C") << "12345678" << 11 * 6 + 13;
    QTest::newRow("eight letters, set B") << "ABCDEFGH" << 11 * 10 + 13;
    QTest::newRow("thirteen-digit EAN-style number") << "8901234567890" << 11 * 10 + 13;
    QTest::newRow("control character, set A") << "AB\tC" << 11 * 6 + 13;
}

void Code128Test::digitsUseCodeSetC()
{
    QFETCH(QString, value);
    QFETCH(int, modules);
    const Code128Symbol symbol = Code128Symbol::encode(value);
    QCOMPARE(symbol.modules(), modules);
    // Bars are inside the symbol and do not overlap.
    int end = 0;
    for (const Code128Symbol::Bar &bar : symbol.bars()) {
        QVERIFY(bar.start >= end);
        QVERIFY(bar.width >= 1 && bar.width <= 4);
        end = bar.start + bar.width;
    }
    QCOMPARE(end, modules);
}

void Code128Test::refusedValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("empty") << QString();
    QTest::newRow("rupee sign") << QStringLiteral("₹120");
    QTest::newRow("Devanagari") << QStringLiteral("दूध");
    QTest::newRow("too long") << QStringLiteral("A").repeated(300);
    QTest::newRow("too long, not Latin-1") << QStringLiteral("दूध ").repeated(100);
}

// The on-screen drawing must show its error sign and the PDF element must fail, never draw
// bars that a scanner would read as something else.
void Code128Test::refusedValues()
{
    QFETCH(QString, value);
    QVERIFY_THROWS_EXCEPTION(Code128Error, Code128Symbol::encode(value));
    QVERIFY_THROWS_EXCEPTION(PdfError, pdf::code128(value));
    // The message names the value by its start: a pasted page of text must not fill it.
    try {
        pdf::code128(value);
    } catch (const PdfError &error) {
        QVERIFY2(error.message().size() <= 200, qPrintable(error.message()));
        QVERIFY(error.message().contains(value.left(40)));
    }
}

void Code128Test::pdfElementDrawsEveryBar()
{
    const QString value = QStringLiteral("TSL-0042");
    PdfDocument document;
    document.addFlow({.format = PdfPageFormat::a4().withMargin(36),
                      .content = {pdf::box({.width = 2 * 101.0}, pdf::code128(value, 40))}});
    const InspectedPdf pdf(document.save());
    QCOMPARE(pdf.pageCount(), 1);
    // No human-readable text: the bars only.
    QVERIFY(pdf.pageText(0).trimmed().isEmpty());
    const QImage page = pdf.render(0, 288);
    const int bars = int(Code128Symbol::encode(value).bars().size());
    QCOMPARE(darkRuns(page, (36 + 20) * 4, 36 * 4 - 4, (36 + 202) * 4 + 4), bars);
}

void Code128Test::viewDrawsBarsOrErrorSign_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("error");
    QTest::newRow("digits") << "12345678" << false;
    QTest::newRow("letters") << "ABCDEFGH" << false;
    QTest::newRow("rupee sign") << QStringLiteral("₹12") << true;
    QTest::newRow("empty") << QString() << true;
}

void Code128Test::viewDrawsBarsOrErrorSign()
{
    QFETCH(QString, value);
    QFETCH(bool, error);
    const QColor errorColor(0xB3, 0x26, 0x1E);
    Code128View view;
    view.setErrorColor(errorColor);
    view.setValue(value);
    QCOMPARE(view.hasError(), error);
    if (!error) {
        // Two pixels to the module: every bar stands apart.
        view.resize(Code128Symbol::encode(value).modules() * 2, 36);
    } else {
        view.resize(64, 36);
    }
    const QImage image = view.grab().toImage();
    if (error) {
        QVERIFY(countPixels(image, errorColor) > 100);
        QCOMPARE(countPixels(image, Qt::black), 0);
    } else {
        QCOMPARE(countPixels(image, errorColor), 0);
        QCOMPARE(darkRuns(image, 18, 0, image.width()), int(Code128Symbol::encode(value).bars().size()));
    }
}

TESSALY_TEST(Code128Test)
