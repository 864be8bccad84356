#include "report_section_test.h"

#include "features/reports/report_section.h"
#include "features/reports/reports_overview_grid.h"
#include "support/test_main.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"

#include <QLabel>
#include <QTest>

#include <cmath>

namespace {

enum class SectionValueColour { Own, Primary, Error };

} // namespace

void ReportSectionTest::rowValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("signColoured");
    QTest::addColumn<bool>("isCount");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colour");
    const int own = int(SectionValueColour::Own), primary = int(SectionValueColour::Primary),
              error = int(SectionValueColour::Error);
    QTest::newRow("negated cost keeps the style's colour") << -1200.0 << false << false << false << "₹-1200.00" << own;
    QTest::newRow("no thousands separators") << 1234567.5 << false << false << false << "₹1234567.50" << own;
    QTest::newRow("loss in the error colour") << -5.0 << true << true << false << "₹-5.00" << error;
    QTest::newRow("profit in the primary colour") << 12.34 << true << true << false << "₹12.34" << primary;
    QTest::newRow("zero is not a loss") << 0.0 << true << true << false << "₹0.00" << primary;
    QTest::newRow("a loss that rounds to zero") << -0.004 << true << true << false << "₹0.00" << primary;
    QTest::newRow("count without decimals or sign") << 4.0 << false << false << true << "4" << own;
    QTest::newRow("no entries") << 0.0 << false << false << true << "0" << own;
}

// What a card line shows: the text of its value and the colour a sign gives it.
void ReportSectionTest::rowValue()
{
    QFETCH(double, value);
    QFETCH(bool, bold);
    QFETCH(bool, signColoured);
    QFETCH(bool, isCount);
    QFETCH(QString, text);
    QFETCH(int, colour);
    const AppTheme &theme = AppTheme::current();
    const ReportSection::Row row{.label = QStringLiteral("Net profit"), .value = value, .bold = bold,
                                 .signColoured = signColoured, .isCount = isCount};
    ReportSection section(theme, QStringLiteral("Income"), {{.label = QStringLiteral("Revenue"), .value = 1}, row});
    const QList<QLabel *> values = section.findChildren<QLabel *>(QStringLiteral("rowValue"));
    const QList<QLabel *> labels = section.findChildren<QLabel *>(QStringLiteral("rowLabel"));
    QCOMPARE(values.size(), 2);
    QCOMPARE(labels.at(1)->text(), QStringLiteral("Net profit"));
    QCOMPARE(values.at(1)->text(), text);
    QCOMPARE(ReportSection::valueText(row), text);
    const AppTheme::TextRole role = bold ? AppTheme::BodyLarge : AppTheme::BodyMedium;
    const TextColor expected = colour == int(SectionValueColour::Primary) ? TextColor::Primary
                               : colour == int(SectionValueColour::Error) ? TextColor::Error
                                                                          : TextColor::Role;
    QCOMPARE(values.at(1)->palette().color(QPalette::WindowText), resolveTextColor(theme, role, expected));
    QCOMPARE(values.at(1)->font().weight(), bold ? QFont::Bold : QFont::Medium);
    QCOMPARE(labels.at(1)->font().weight(), bold ? QFont::Bold : QFont::Normal);
    QCOMPARE(values.at(1)->font().pointSizeF(), theme.font(role).pointSizeF());
}

void ReportSectionTest::gridColumns_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("cardWidth");
    QTest::newRow("599: one column") << 599 << 1 << 599.0;
    QTest::newRow("600: two columns") << 600 << 2 << 292.0;
    QTest::newRow("839: still two") << 839 << 2 << 411.5;
    QTest::newRow("840: three columns") << 840 << 3 << 269.33;
}

// The six cards fall into as many columns as the width allows, each its share less the gaps.
void ReportSectionTest::gridColumns()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    QFETCH(double, cardWidth);
    QCOMPARE(ReportsOverviewGrid::columnsFor(width), columns);
    QVERIFY2(std::abs(ReportsOverviewGrid::cardWidthFor(width) - cardWidth) < 0.005,
             qPrintable(QString::number(ReportsOverviewGrid::cardWidthFor(width))));

    ReportsOverviewGrid grid;
    QList<QWidget *> cards;
    for (int i = 0; i < 6; ++i) {
        auto *card = new QWidget;
        card->setMinimumHeight(40 + 10 * i);
        cards.append(card);
        grid.addCard(card);
    }
    QCOMPARE(grid.cardCount(), 6);
    grid.resize(width, 800);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QTRY_COMPARE(cards.first()->width(), int(std::floor(cardWidth)));
    QTRY_COMPARE(cards.at(columns - 1)->y(), 0);
    for (QWidget *card : cards)
        QCOMPARE(card->width(), int(std::floor(cardWidth)));
    // The next card starts a new line, 16 px below the tallest of the first.
    if (columns < 6) {
        const int tallest = cards.at(columns - 1)->height();
        QCOMPARE(cards.at(columns)->x(), 0);
        QCOMPARE(cards.at(columns)->y(), tallest + ReportsOverviewGrid::kGap);
    }
    if (columns > 1)
        QCOMPARE(cards.at(1)->x(), int(std::floor(cardWidth)) + ReportsOverviewGrid::kGap);

    grid.clear();
    QCOMPARE(grid.cardCount(), 0);
}

TESSALY_TEST(ReportSectionTest)
