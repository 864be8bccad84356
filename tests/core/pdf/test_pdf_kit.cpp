#include "core/pdf/pdf_kit.h"
#include "ui/theme/app_fonts.h"
#include "platform/pdf/pdf_elements.h"
#include "support/inspected_pdf.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTest>

namespace {

constexpr double margin = 32;
const PdfPageFormat a4 = PdfPageFormat::a4().withMargin(margin);

QByteArray render(PdfKit &kit, std::vector<PdfElement> content, PdfPageFormat format = a4)
{
    kit.document().addFlow({.format = format, .content = std::move(content), .footer = kit.footer()});
    return kit.document().save();
}

std::vector<QStringList> ledgerRows(int count)
{
    std::vector<QStringList> rows;
    for (int i = 1; i <= count; ++i) {
        rows.push_back({QStringLiteral("%1/03/2025").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                        QStringLiteral("Invoice INV-%1").arg(i), QStringLiteral("%1.00").arg(i * 150),
                        i % 3 == 0 ? QStringLiteral("500.00") : QString(), QStringLiteral("%1.50").arg(i * 97)});
    }
    return rows;
}

const QStringList ledgerHeaders{"Date", "Description", "Debit", "Credit", "Balance"};
const std::map<int, PdfAlignment> amountColumns{{2, PdfAlignment::centerRight()},
                                                {3, PdfAlignment::centerRight()},
                                                {4, PdfAlignment::centerRight()}};

// Pixels of a colour (within a small tolerance) in a rectangle of a page rendered at 288 dpi.
int pixelsOf(const QImage &page, const QColor &color, const QRectF &points = {})
{
    const QRect area = points.isNull() ? page.rect()
                                       : QRectF(points.topLeft() * 4, points.size() * 4).toAlignedRect() & page.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = page.pixelColor(x, y);
            if (qAbs(pixel.red() - color.red()) <= 6 && qAbs(pixel.green() - color.green()) <= 6
                && qAbs(pixel.blue() - color.blue()) <= 6)
                ++count;
        }
    }
    return count;
}

double lineHeight(const PdfKit &kit, const PdfFont &font, double size)
{
    PdfKit probe = PdfKit::create();
    return pdf::text("X", {.font = font, .size = size}).layout(probe.document().theme(), {}).height();
    Q_UNUSED(kit);
}

} // namespace

class PdfKitTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The app's own faces (Medium, ExtraBold, the tabular copies) are in the font database
    // too: the PDFs must still get exactly the faces they ask for.
    void initTestCase()
    {
        QVERIFY(AppFonts::registerAll());
    }

    // The footer must count the pages of the whole document: "Page 2 of 5" on page 2.
    void footerShowsPageOfCount()
    {
        PdfKit kit = PdfKit::create();
        std::vector<PdfElement> content;
        for (int i = 1; i <= 5; ++i)
            content.push_back(pdf::box({.height = 600}, pdf::text(QStringLiteral("Part %1").arg(i))));
        const InspectedPdf pdf(render(kit, content));
        QCOMPARE(pdf.pageCount(), 5);
        for (int page = 0; page < 5; ++page)
            QCOMPARE(pdf.pageContaining(QStringLiteral("Page %1 of 5").arg(page + 1)), page);
        // Right-aligned to the content area's edge.
        const QRectF footer = pdf.textBounds(1, "Page 2 of 5");
        QVERIFY2(qAbs(footer.right() - (595.28 - margin)) < 1.5, qPrintable(QString::number(footer.right())));
    }

    // A ledger that runs onto a second page must show its column headings there too; a row
    // built with tableHeaderRow is not repeated.
    void headerRowRepeatsOnlyForKitTables()
    {
        {
            PdfKit kit = PdfKit::create();
            const InspectedPdf pdf(render(kit, {kit.table(ledgerHeaders, ledgerRows(90), amountColumns)}));
            QVERIFY(pdf.pageCount() >= 2);
            QCOMPARE(pdf.pagesContaining("Description"), pdf.pageCount());
            const QString second = pdf.pageText(1);
            QVERIFY(second.indexOf("Description") < second.indexOf("Invoice INV-"));
        }
        {
            PdfKit kit = PdfKit::create();
            PdfTable table{.border = PdfKit::tableBorder()};
            table.rows.push_back(kit.tableHeaderRow({"Head", "Collected", "Paid", "Net"}));
            for (int i = 0; i < 90; ++i)
                table.rows.push_back(kit.tableRow({QStringLiteral("Row %1").arg(i), "1.00", "2.00", "3.00"}, i % 2 == 1));
            const InspectedPdf pdf(render(kit, {pdf::table(std::move(table))}));
            QVERIFY(pdf.pageCount() >= 2);
            QCOMPARE(pdf.pagesContaining("Collected"), 1);
        }
    }

    void tableWithoutRowsShowsItsHeaderAlone()
    {
        PdfKit kit = PdfKit::create();
        const PdfElement table = kit.table(ledgerHeaders, {});
        const double headerHeight = 6 + lineHeight(kit, kit.semiBold(), 9) + 6;
        QCOMPARE(table.layout(kit.document().theme(), PdfConstraints::loose(531.28)).height(), headerHeight);
        const InspectedPdf pdf(render(kit, {table}));
        QCOMPARE(pdf.pageCount(), 1);
        for (const QString &header : ledgerHeaders)
            QVERIFY(pdf.pageText(0).contains(header));
        // The top and bottom edges frame the header row.
        const QImage page = pdf.render(0, 288);
        QVERIFY(pixelsOf(page, PdfKit::edge, {margin, margin - 1, 531, 2}) > 500);
        QVERIFY(pixelsOf(page, PdfKit::edge, {margin, margin + headerHeight - 1, 531, 2}) > 500);
    }

    // fontSize sets header and body text alike; a size applied to one of them only would give
    // mismatched rows.
    void fontSizeAppliesToHeaderAndBody_data()
    {
        QTest::addColumn<double>("fontSize");
        QTest::newRow("default 9") << 9.0;
        QTest::newRow("8") << 8.0;
    }

    void fontSizeAppliesToHeaderAndBody()
    {
        QFETCH(double, fontSize);
        PdfKit kit = PdfKit::create();
        const PdfTheme &theme = kit.document().theme();
        const auto height = [&](const std::vector<QStringList> &rows) {
            const PdfElement table = fontSize == 9 ? kit.table({"Item", "Amount"}, rows)
                                                   : kit.table({"Item", "Amount"}, rows, {}, fontSize);
            return table.layout(theme, PdfConstraints::loose(500)).height();
        };
        const double header = height({});
        const double withRow = height({{"Tea", "10.00"}});
        QCOMPARE(header, 12 + lineHeight(kit, kit.semiBold(), fontSize));
        QCOMPARE(withRow - header, 10 + lineHeight(kit, kit.regular(), fontSize));
    }

    // Amount columns: header and body right-aligned to the same edge; other columns left.
    void cellAlignmentsPlaceHeaderAndBody()
    {
        PdfKit kit = PdfKit::create();
        const InspectedPdf pdf(render(kit, {kit.table({"Item", "Note", "Amount"},
                                                      {{"Tea", "hot", "10.00"}, {"Coffee", "cold", "1250.00"}},
                                                      {{2, PdfAlignment::centerRight()}})}));
        const double right = 595.28 - margin - 6;
        QVERIFY(qAbs(pdf.textBounds(0, "Amount").right() - right) < 1.5);
        QVERIFY(qAbs(pdf.textBounds(0, "1250.00").right() - right) < 1.5);
        QVERIFY(qAbs(pdf.textBounds(0, "10.00").right() - right) < 1.5);
        QVERIFY(qAbs(pdf.textBounds(0, "Item").left() - (margin + 6)) < 1.5);
        QVERIFY(qAbs(pdf.textBounds(0, "Coffee").left() - (margin + 6)) < 1.5);
        QVERIFY(qAbs(pdf.textBounds(0, "Note").left() - pdf.textBounds(0, "cold").left()) < 1);
    }

    // An invoice's item table: 13 columns at 7.5 on A4. Its columns do not fit at their natural
    // widths, and the quantity column was squeezed until "2.00" wrapped into "2." and "00".
    void invoiceTableKeepsNumbersWhole()
    {
        PdfKit kit = PdfKit::create();
        const QStringList headers{"#", "Item", "HSN", "Qty", "Unit", "Rate", "Disc", "Taxable Value",
                                  "CGST %", "CGST", "SGST %", "SGST", "Amount"};
        const QStringList items{"Tata Salt Iodised 1 kg pouch", "Aashirvaad Shudh Chakki Atta 5 kg",
                                "Fortune Sunlite Refined Sunflower Oil 1 L", "Parle-G Gold Biscuits 1 kg family pack"};
        std::vector<QStringList> lines;
        for (int i = 0; i < 12; ++i) {
            lines.push_back({QString::number(i + 1), items[i % items.size()], "25010020", QStringLiteral("%1.00").arg(1 + i % 4),
                             "PCS", "1240.50", "-", "2480.75", "2.5", "62.25", "2.5", "62.25", "2605.25"});
        }
        std::map<int, PdfAlignment> right;
        for (int column = 3; column < 13; ++column)
            right[column] = PdfAlignment::centerRight();
        const PdfElement table = kit.table(headers, lines, right, 7.5);
        QVERIFY(table.layout(kit.document().theme(), {}).width() > 595.28 - 2 * margin);
        const InspectedPdf pdf(render(kit, {table}));
        const QString text = pdf.pageText(0);
        for (const char *number : {"1.00", "2.00", "3.00", "4.00"}) {
            QCOMPARE(text.count(number), 3);
            QVERIFY2(pdf.textBounds(0, number).height() < 7.5 * 1.5, number);
        }
    }

    // Stat colours: emphasised values blue, emphasised negative ones red, a negative value that
    // is not emphasised stays ink.
    void statValueColours_data()
    {
        QTest::addColumn<bool>("emphasised");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("plain") << false << false << PdfKit::ink;
        QTest::newRow("negative alone") << false << true << PdfKit::ink;
        QTest::newRow("emphasised") << true << false << PdfKit::accent;
        QTest::newRow("emphasised and negative") << true << true << PdfKit::negative;
    }

    void statValueColours()
    {
        QFETCH(bool, emphasised);
        QFETCH(bool, negative);
        QFETCH(QColor, colour);
        PdfKit kit = PdfKit::create();
        const InspectedPdf pdf(render(kit, {kit.statCards({PdfStat("Total Due", "₹8,888.00", emphasised, negative)})}));
        const QImage page = pdf.render(0, 288);
        const QRectF value = pdf.textBounds(0, "₹8,888.00");
        QVERIFY(!value.isEmpty());
        QVERIFY(pixelsOf(page, colour, value) > 100);
        for (const QColor &other : {PdfKit::ink, PdfKit::accent, PdfKit::negative}) {
            if (other != colour)
                QCOMPARE(pixelsOf(page, other, value), 0);
        }
    }

    // A long value stays on one line, cut at the card's edge: the card keeps its height.
    void longStatValueStaysOnOneLine()
    {
        PdfKit kit = PdfKit::create();
        const PdfTheme &theme = kit.document().theme();
        const auto cardsHeight = [&](const QString &value) {
            return kit.statCards({PdfStat("Total Billed", "₹1.00"), PdfStat("Total Paid", value), PdfStat("Total Due", "₹2.00")})
                .layout(theme, PdfConstraints::loose(531.28))
                .height();
        };
        QCOMPARE(cardsHeight(QStringLiteral("₹123456789012345678901234567890.00 and a long remark")), cardsHeight("₹3.00"));
        QCOMPARE(cardsHeight("₹3.00"), 9 + lineHeight(kit, kit.regular(), 7.5) + 3 + lineHeight(kit, kit.semiBold(), 12.5) + 9);
    }

    void statCardsShareTheWidth()
    {
        PdfKit kit = PdfKit::create();
        const PdfTheme &theme = kit.document().theme();
        QCOMPARE(kit.statCards({}).layout(theme, PdfConstraints::loose(500)), QSizeF(0, 0));
        QCOMPARE(kit.statCards({PdfStat("A", "1"), PdfStat("B", "2"), PdfStat("C", "3")})
                     .layout(theme, PdfConstraints::loose(500))
                     .width(),
                 500.0);
        // Three cards with two gaps of 8: each card 161.33 wide, the second starting at 169.33.
        const InspectedPdf pdf(render(kit, {kit.statCards({PdfStat("First", "1"), PdfStat("Second", "2"), PdfStat("Third", "3")})}));
        const double card = (595.28 - 2 * margin - 16) / 3;
        QVERIFY(qAbs(pdf.textBounds(0, "Second").left() - (margin + card + 8 + 9)) < 1);
        QVERIFY(qAbs(pdf.textBounds(0, "Third").left() - (margin + 2 * (card + 8) + 9)) < 1);
    }

    // The header's subtitle starts under the title text (bar 4 + gap 10), and the note card
    // spans the content width.
    void headerAndNoteCardGeometry()
    {
        PdfKit kit = PdfKit::create();
        const InspectedPdf pdf(render(kit, {kit.header("Sharma Traders", "Party Ledger -- All-time"), kit.sectionTitle("Statement"),
                                            kit.noteCard("For reference only.")}));
        const QRectF title = pdf.textBounds(0, "Sharma Traders");
        const QRectF subtitle = pdf.textBounds(0, "Party Ledger");
        QVERIFY(qAbs(title.left() - subtitle.left()) < 1.5);
        QVERIFY(qAbs(title.left() - (margin + 14)) < 1.5);
        QVERIFY(subtitle.top() > title.bottom());
        QCOMPARE(kit.noteCard("x").layout(kit.document().theme(), PdfConstraints::loose(400)).width(), 400.0);
        const QImage page = pdf.render(0, 288);
        QVERIFY(pixelsOf(page, PdfKit::accent, {margin, margin, 4, 24}) > 1000);
        QVERIFY(pixelsOf(page, PdfKit::heading, pdf.textBounds(0, "Statement")) > 50);
    }

    // Every embedded font is a subset of the three Inter faces; the note card's italic text is
    // set upright in Regular, so no italic face ever reaches the file.
    void embeddedFontsAreInterSubsetsWithoutItalic()
    {
        PdfKit kit = PdfKit::create();
        PdfTable table{.border = PdfKit::tableBorder()};
        table.rows.push_back(kit.tableHeaderRow({"Head", "Net"}));
        table.rows.push_back(kit.tableRow({"Total", "150.00 (to carry forward)"}, false, true));
        const InspectedPdf pdf(render(kit, {kit.header("Title", "Subtitle"), kit.statCards({PdfStat("Due", "₹1.00", true, true)}),
                                            kit.noteCard("An italic remark."), pdf::table(std::move(table)),
                                            pdf::text("Italic by theme", {.italic = true}), pdf::text("Bold by theme", {.bold = true})}));
        const QStringList fonts = pdf.embeddedFontNames();
        static const QRegularExpression subset(QStringLiteral("^[A-Z]{6}\\+Inter-(Regular|SemiBold|Bold)$"));
        QSet<QString> faces;
        for (const QString &font : fonts) {
            const auto match = subset.match(font);
            QVERIFY2(match.hasMatch(), qPrintable(font));
            faces.insert(match.captured(1));
        }
        QCOMPARE(faces, QSet<QString>({"Regular", "SemiBold", "Bold"}));
    }

    // The look of a two-page report, written as images for a person to check (headers,
    // stripes, rules, footer).
    void sampleReportRenders()
    {
        PdfKit kit = PdfKit::create();
        const QByteArray bytes = render(kit, {
            kit.header("Sharma General Stores", "Party Ledger -- All-time"),
            kit.statCards({PdfStat("Total Billed", "₹1,24,500.00"), PdfStat("Total Paid", "₹98,000.00"),
                           PdfStat("Total Due", "₹26,500.00", true, true)}),
            pdf::gap(20),
            kit.sectionTitle("Statement"),
            kit.table(ledgerHeaders, ledgerRows(42), amountColumns),
            pdf::gap(16),
            kit.noteCard("Balances are as recorded on the day of each entry. For reference only."),
        });
        const InspectedPdf pdf(bytes);
        QCOMPARE(pdf.pageCount(), 2);
        const QDir samples(QCoreApplication::applicationDirPath() + "/samples");
        QVERIFY(samples.mkpath("."));
        for (int page = 0; page < pdf.pageCount(); ++page)
            QVERIFY(pdf.render(page, 110).save(samples.filePath(QStringLiteral("kit-report-%1.png").arg(page + 1))));
    }
};

TESSALY_TEST(PdfKitTest)
#include "test_pdf_kit.moc"
