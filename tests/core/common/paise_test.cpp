#include "paise_test.h"

#include "core/common/number_format.h"
#include "core/common/paise.h"
#include "support/test_main.h"

#include <QList>
#include <QTest>

#include <cmath>
#include <limits>

void PaiseTest::sums_data()
{
    QTest::addColumn<QList<double>>("amounts");
    QTest::addColumn<double>("sum");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << QList<double>{} << 0.0 << QStringLiteral("₹0.00");
    // As doubles: 0.30000000000000004.
    QTest::newRow("0.1 + 0.2") << QList<double>{0.1, 0.2} << 0.3 << QStringLiteral("₹0.30");
    // As doubles: 0.9999999999999999.
    QTest::newRow("ten times 0.1") << QList<double>(10, 0.1) << 1.0 << QStringLiteral("₹1.00");
    // Each row shows ₹1.01; as doubles the total would show ₹2.01.
    QTest::newRow("1.005 ties count as shown") << QList<double>{1.005, 1.005} << 2.02 << QStringLiteral("₹2.02");
    QTest::newRow("0.125 ties count as shown") << QList<double>{0.125, 0.125, 0.125} << 0.39
                                               << QStringLiteral("₹0.39");
    QTest::newRow("negative ties round away from zero") << QList<double>{-1.005, -1.005} << -2.02
                                                        << QStringLiteral("₹-2.02");
    QTest::newRow("opposite ties cancel") << QList<double>{1.005, -1.005} << 0.0 << QStringLiteral("₹0.00");
    // Each shows ₹0.00; as doubles the total would show ₹-0.01.
    QTest::newRow("tiny negatives are nothing") << QList<double>{-0.004, -0.004} << 0.0 << QStringLiteral("₹0.00");
    QTest::newRow("refund beyond the sale") << QList<double>{10, -25.5} << -15.5 << QStringLiteral("₹-15.50");
    QTest::newRow("just below a tie") << QList<double>{0.00499, 0.00499} << 0.0 << QStringLiteral("₹0.00");
}

void PaiseTest::sums()
{
    QFETCH(QList<double>, amounts);
    QFETCH(double, sum);
    QFETCH(QString, text);
    const double total = sumRupees(amounts);
    QCOMPARE(total, sum);
    QCOMPARE(formatMoney(total), text);
    if (amounts.size() == 2)
        QCOMPARE(sumRupees({amounts[0], amounts[1]}), sum);
}

void PaiseTest::largeTotalsKeepEveryPaisa()
{
    // 500 lines near ₹10^9: as doubles the first would come to 499999999994.9968, the second,
    // whose rows each show ₹1000000000.00, to ₹499999999997.50.
    QCOMPARE(sumRupees(QList<double>(500, 999999999.99)), 499999999995.0);
    QCOMPARE(formatMoney(sumRupees(QList<double>(500, 999999999.995))),
             QStringLiteral("₹500000000000.00"));
    QList<double> mixed;
    for (int i = 0; i < 500; ++i)
        mixed.append(i % 2 ? 1e9 + 0.01 * i : -(1e9 - 0.07));
    // Sales and refunds that nearly cancel: as doubles, 642.5000131130219.
    QCOMPARE(sumRupees(mixed), 642.5);
}

void PaiseTest::uncountableAmountsShowNoFigure_data()
{
    QTest::addColumn<QList<double>>("amounts");
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("infinite") << QList<double>{5, infinity};
    QTest::newRow("not a number") << QList<double>{std::numeric_limits<double>::quiet_NaN(), 5};
    QTest::newRow("one amount past ₹10^13") << QList<double>{1e13 + 1};
    QTest::newRow("a total past ₹10^13") << QList<double>{9e12, 9e12};
    QTest::newRow("a negative total past ₹10^13") << QList<double>{-9e12, -9e12};
}

void PaiseTest::uncountableAmountsShowNoFigure()
{
    QFETCH(QList<double>, amounts);
    const double total = sumRupees(amounts);
    QVERIFY(std::isnan(total));
    QCOMPARE(formatMoney(total), QStringLiteral("—"));
}

TESSALY_GUILESS_TEST(PaiseTest)
