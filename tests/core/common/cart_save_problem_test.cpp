#include "cart_save_problem_test.h"

#include "core/common/cart_save_problem.h"
#include "support/test_main.h"

#include <QTest>

namespace {

struct SavedLine {
    QString productName;
    double quantity = 0;
};

// Empty for none.
std::optional<QString> unlessEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

void CartSaveProblemTest::firstProblemWins_data()
{
    QTest::addColumn<QList<double>>("quantities"); // of "Item 1", "Item 2", …
    QTest::addColumn<QString>("limits");
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("notesLength"); // -1: no notes
    QTest::addColumn<QString>("problem");
    QTest::newRow("no lines") << QList<double>{} << "Too many" << "Bad discount" << 2000 << "Add a product.";
    QTest::newRow("a line without a quantity")
        << QList<double>{1, 0} << "Too many" << "Bad discount" << 2000
        << "Enter a quantity for \"Item 2\", or remove it from the cart.";
    QTest::newRow("the lines' limits before the form") << QList<double>{1} << "Too many" << "Bad discount" << 2000
                                                       << "Too many";
    QTest::newRow("the form before the notes") << QList<double>{1} << "" << "Bad discount" << 2000 << "Bad discount";
    QTest::newRow("notes too long") << QList<double>{1} << "" << "" << 1001 << "Notes: Enter at most 1000 characters.";
    QTest::newRow("notes at the limit") << QList<double>{0.5} << "" << "" << 1000 << "";
    QTest::newRow("no notes") << QList<double>{0.5} << "" << "" << -1 << "";
}

void CartSaveProblemTest::firstProblemWins()
{
    QFETCH(QList<double>, quantities);
    QFETCH(QString, limits);
    QFETCH(QString, form);
    QFETCH(int, notesLength);
    QFETCH(QString, problem);
    QList<SavedLine> lines;
    for (const double quantity : quantities)
        lines.append({QStringLiteral("Item %1").arg(lines.size() + 1), quantity});
    const std::optional<QString> notes = notesLength < 0 ? std::nullopt : std::optional(QString(notesLength, u'n'));
    QCOMPARE(cartSaveProblem(lines, QStringLiteral("Add a product."), unlessEmpty(limits), unlessEmpty(form), notes),
             unlessEmpty(problem));
}

TESSALY_GUILESS_TEST(CartSaveProblemTest)
