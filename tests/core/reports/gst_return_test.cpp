#include "gst_return_test.h"

#include "core/reports/gstr3b_models.h"
#include "core/reports/gstr3b_report_pdf.h"
#include "platform/errors/app_error.h"
#include "support/gst_return_json.h"
#include "support/inspected_pdf.h"
#include "support/test_main.h"
#include "support/utc_time.h"

#include <QTest>

namespace {

// json with the member at pointer replaced by value (JSON), or removed when value is empty.
Json gstReturnChanged(Json json, const QString &pointer, const QByteArray &value)
{
    if (pointer.isEmpty())
        return json;
    const Json::json_pointer at(pointer.toStdString());
    if (value.isEmpty())
        json[at.parent_pointer()].erase(at.back());
    else
        json[at] = Json::parse(value.toStdString());
    return json;
}

// Every page's text on one line, so a row's cells read in order.
QString gstReturnPdfText(const InspectedPdf &pdf)
{
    QString text;
    for (int page = 0; page < pdf.pageCount(); ++page)
        text += pdf.pageText(page).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char(' ');
    return text;
}

// The backgrounds down the body rows of the table under the header cell that reads header: 'w'
// for white paper, 's' for the shade, one letter per band; rules and text in between are skipped.
QString gstReturnRowBands(const InspectedPdf &pdf, const QString &header, int rows)
{
    const double dpi = 144;
    const QImage page = pdf.render(0, dpi);
    const QRectF bounds = pdf.textBounds(0, header);
    if (bounds.isEmpty())
        return QStringLiteral("no ") + header;
    const QColor shade(0xF8, 0xFA, 0xFC);
    const int x = qRound((bounds.left() + 2) * dpi / 72);
    QString bands;
    // Each body row is about 21 pt high; look a little past the last one.
    const int top = qRound((bounds.bottom() + 8) * dpi / 72);
    const int bottom = qRound((bounds.bottom() + 8 + 21.5 * (rows + 0.5)) * dpi / 72);
    for (int y = top; y < bottom; ++y) {
        const QColor seen = page.pixelColor(x, y);
        QChar band;
        if (seen == QColor(Qt::white))
            band = QLatin1Char('w');
        else if (qAbs(seen.red() - shade.red()) <= 1 && qAbs(seen.green() - shade.green()) <= 1 &&
                 qAbs(seen.blue() - shade.blue()) <= 1)
            band = QLatin1Char('s');
        if (!band.isNull() && (bands.isEmpty() || bands.back() != band))
            bands += band;
    }
    return bands;
}

} // namespace

void GstReturnTest::cleanup()
{
    TestMain::setProcessTimeZone(TestMain::timeZone);
}

void GstReturnTest::gstr3bReplyShape_data()
{
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<QByteArray>("value"); // JSON; empty removes the member
    QTest::addColumn<bool>("loads");
    QTest::newRow("as sent") << QString() << QByteArray() << true;
    QTest::newRow("nil-rated missing") << "/outwardNilRated" << QByteArray() << false;
    QTest::newRow("nil-rated null") << "/outwardNilRated" << QByteArray("null") << false;
    QTest::newRow("nil-rated value null") << "/outwardNilRated/taxableValue" << QByteArray("null") << false;
    QTest::newRow("ITC total as text") << "/eligibleItc/totalItc" << QByteArray("\"3000\"") << false;
    QTest::newRow("ITC without cess") << "/eligibleItc/cessAmount" << QByteArray() << false;
    QTest::newRow("taxable cess missing") << "/outwardTaxable/cessAmount" << QByteArray() << false;
    QTest::newRow("no cess head") << "/netTaxPayable/cess" << QByteArray() << false;
    QTest::newRow("head without its net") << "/netTaxPayable/igst/netPayable" << QByteArray() << false;
    QTest::newRow("heads not an object") << "/netTaxPayable" << QByteArray("[]") << false;
    QTest::newRow("from not a date") << "/from" << QByteArray("\"April 2025\"") << false;
    QTest::newRow("to missing") << "/to" << QByteArray() << false;
}

void GstReturnTest::gstr3bReplyShape()
{
    QFETCH(QString, pointer);
    QFETCH(QByteArray, value);
    QFETCH(bool, loads);
    const Json json = gstReturnChanged(gstr3bReportJson(), pointer, value);
    if (loads)
        Gstr3bReport::fromJson(json);
    else
        QVERIFY_THROWS_EXCEPTION(AppError, Gstr3bReport::fromJson(json));
}

// Integers read as amounts; the total credit and the nets are the back-end's, never worked out.
void GstReturnTest::gstr3bValuesAsSent()
{
    const Gstr3bReport report = Gstr3bReport::fromJson(gstr3bReportJson());
    QCOMPARE(report.from, utc("2025-03-31T18:30:00"));
    QCOMPARE(report.to, utc("2025-04-30T18:29:59.999"));
    QCOMPARE(report.outwardTaxable.taxableValue, 12500.5);
    QCOMPARE(report.outwardTaxable.igstAmount, 1429.5);
    QCOMPARE(report.outwardTaxable.sgstAmount, 500.0);
    QCOMPARE(report.outwardNilRated.taxableValue, 0.0);
    QCOMPARE(report.eligibleItc.igstAmount, 2250.0);
    QCOMPARE(report.eligibleItc.totalItc, 3000.0);
    QCOMPARE(report.netTaxPayable.igst.netPayable, -820.5);
    QCOMPARE(report.netTaxPayable.cgst.collected, 1125.05);
    QCOMPARE(report.netTaxPayable.sgst.paid, 500.0);
    QCOMPARE(report.netTaxPayable.cess.netPayable, -0.004);
}

// The reply's own period in India whatever the PC's zone; bare amounts; the nets worded by their
// value in paise; nothing after the tax table.
void GstReturnTest::gstr3bPdfShowsTheReply()
{
    TestMain::setProcessTimeZone("America/Los_Angeles");
    Json json = gstr3bReportJson();
    json["outwardNilRated"]["taxableValue"] = 345.5;
    const InspectedPdf pdf(buildGstr3bReportPdf(Gstr3bReport::fromJson(json)));
    QVERIFY(pdf.isReady());
    const QString text = gstReturnPdfText(pdf);
    for (const QString &expected :
         {QStringLiteral("GSTR-3B (Summary Return)"), QStringLiteral("01/04/2025 to 30/04/2025"),
          QStringLiteral("A working draft, not a ready-to-file return."),
          QStringLiteral("3.1(a) Outward Taxable Supplies"), QStringLiteral("12500.50"),
          QStringLiteral("3.1(c) Outward Nil-Rated / Exempt Supplies (approximate) 345.50"),
          QStringLiteral("4. Eligible ITC (Cess not captured on Purchases)"), QStringLiteral("Total ITC"),
          QStringLiteral("3000.00"), QStringLiteral("6.1 Payment of Tax (simplified per-head)"),
          QStringLiteral("Head Payable ITC Available Net"), QStringLiteral("IGST 1429.50 2250.00 820.50 (refundable)"),
          QStringLiteral("CGST 1125.05 500.00 625.05 (payable)"), QStringLiteral("SGST 500.00 500.00 0.00 (payable)"),
          QStringLiteral("Cess 0.00 0.00 0.00 (payable)")}) {
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
    }
    QVERIFY(!text.contains(QStringLiteral("₹")));
    QVERIFY(!text.contains(QStringLiteral("Total 1")));
    // The tax table is the last thing on the page: no closing note.
    QVERIFY2(text.trimmed().endsWith(QStringLiteral("Cess 0.00 0.00 0.00 (payable) Page 1 of 1")), qPrintable(text));
}

void GstReturnTest::gstr3bPdfShadesOnlyCgstAndCess()
{
    const InspectedPdf pdf(buildGstr3bReportPdf(Gstr3bReport::fromJson(gstr3bReportJson())));
    QCOMPARE(gstReturnRowBands(pdf, QStringLiteral("ITC Available"), 4), QStringLiteral("wswsw"));
}

TESSALY_TEST(GstReturnTest)
