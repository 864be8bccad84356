#include "ui/charts/trend_bar_chart.h"
#include "ui/theme/app_theme.h"
#include "support/test_main.h"

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <memory>
#include <optional>

namespace {

QList<TrendPoint> points(const QList<double> &values)
{
    QList<TrendPoint> result;
    for (qsizetype i = 0; i < values.size(); ++i)
        result.append(TrendPoint{QString::number(i + 1), values[i]});
    return result;
}

} // namespace

class TrendBarChartTest : public QObject {
    Q_OBJECT

    std::optional<AppTheme> m_theme;
    std::unique_ptr<TrendBarChart> m_chart;

private Q_SLOTS:
    void initTestCase()
    {
        m_theme = AppTheme::light();
        m_theme->apply(*qApp);
    }

    void init()
    {
        m_chart = std::make_unique<TrendBarChart>(*m_theme);
        m_chart->setValuePrefix(QStringLiteral("₹"));
    }

    void cleanup() { m_chart.reset(); }

    void emptyState_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<bool>("empty");
        QTest::newRow("no points") << QList<double>{} << true;
        QTest::newRow("all zero") << QList<double>{0, 0, 0} << true;
        QTest::newRow("sum zero") << QList<double>{5, -5} << true;
        QTest::newRow("sum below zero") << QList<double>{-3, 1} << true;
        QTest::newRow("negative and positive above zero") << QList<double>{-3, 4} << false;
    }

    void emptyState()
    {
        QFETCH(QList<double>, values);
        QFETCH(bool, empty);
        m_chart->setPoints(points(values));
        QCOMPARE(m_chart->isEmpty(), empty);
        if (empty)
            QCOMPARE(m_chart->sizeHint().height(), 160);
        else
            QVERIFY(m_chart->sizeHint().height() > TrendBarChart::kBandHeight);
    }

    void labelThinning_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("31 points") << 31 << QList<int>{0, 4, 8, 12, 16, 20, 24, 28, 30};
        QTest::newRow("8 points all") << 8 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("9 points") << 9 << QList<int>{0, 2, 4, 6, 8};
        QTest::newRow("one point") << 1 << QList<int>{0};
    }

    void labelThinning()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, shown);
        m_chart->setPoints(points(QList<double>(count, 10.0)));
        QList<int> actual;
        for (int i = 0; i < count; ++i) {
            if (m_chart->isLabelShown(i))
                actual << i;
        }
        QCOMPARE(actual, shown);
    }

    // Bars share the width, stand on the band's bottom, and never fall below 2 % of it.
    void barHeights()
    {
        m_chart->setPoints(points({0, 100, 50, -20}));
        m_chart->resize(400, m_chart->sizeHint().height());
        QCOMPARE(m_chart->barRect(0).height(), 2.8);
        QCOMPARE(m_chart->barRect(1).height(), 140.0);
        QCOMPARE(m_chart->barRect(2).height(), 70.0);
        QCOMPARE(m_chart->barRect(3).height(), 2.8);
        QCOMPARE(m_chart->barRect(0).bottom(), m_chart->barRect(1).bottom());
        QCOMPARE(m_chart->barRect(1).left(), 101.5);
        QCOMPARE(m_chart->barRect(1).width(), 97.0);
    }

    void texts()
    {
        m_chart->setPoints({{QStringLiteral("Mon"), 100.5}, {QStringLiteral("Tue"), 200}});
        QCOMPARE(m_chart->headerText(), QStringLiteral("₹300.50 total"));
        QCOMPARE(m_chart->toolTipText(1), QStringLiteral("Tue: ₹200.00"));
    }

    void hoverShowsTooltip()
    {
        m_chart->setPoints({{QStringLiteral("Mon"), 100.5}, {QStringLiteral("Tue"), 200}});
        m_chart->resize(300, m_chart->sizeHint().height());
        m_chart->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_chart.get()));
        const QPoint pos = m_chart->barRect(0).center().toPoint();
        QHelpEvent help(QEvent::ToolTip, pos, m_chart->mapToGlobal(pos));
        QApplication::sendEvent(m_chart.get(), &help);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Mon: ₹100.50"));
        QToolTip::hideText();
    }

    void render31Bars()
    {
        QList<TrendPoint> month;
        for (int day = 1; day <= 31; ++day)
            month.append({QString::number(day), day % 7 == 0 ? 0.0 : 1500.0 + (day * 37 % 11) * 420});
        m_chart->setPoints(month);
        m_chart->resize(560, m_chart->sizeHint().height());
        m_chart->setAutoFillBackground(true);
        const QImage image = m_chart->grab().toImage();
        // The zero day's stub is drawn in the bar colour on the band's bottom row.
        const QRectF zeroBar = m_chart->barRect(6);
        QCOMPARE(image.pixelColor(QPoint(int(zeroBar.center().x()), int(zeroBar.bottom()) - 1)),
                 m_theme->colors().primary);
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("trend_bar_chart.png"));
        QVERIFY2(image.save(path), qPrintable(path));
    }
};

TESSALY_TEST(TrendBarChartTest)
#include "test_trend_bar_chart.moc"
