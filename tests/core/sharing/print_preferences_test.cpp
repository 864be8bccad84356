/*
 * Checks how print settings are read from and written to a key-value store, using an in-memory
 * store so that a test can also plant or inspect the raw strings. Values go in through the savers
 * or straight into the map, come back through load, and are then judged as paper size, colour mode
 * and printer description. Each test builds its own store, so no state passes between them.
 */
#include "print_preferences_test.h"

#include "core/printing/print_preferences.h"
#include "support/in_memory_preferences_store.h"
#include "support/test_main.h"

#include <QTest>

using Stored = QMap<QString, QString>;

// Lets the enum travel through the test table, whose cells are stored by meta-type.
Q_DECLARE_METATYPE(PrintColorMode)

void PrintPreferencesTest::storedValuesReadBackWithFallbacks_data()
{
    QTest::addColumn<Stored>("stored");
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("margin");
    QTest::addColumn<PrintColorMode>("mode");
    // Sizes are in points, 72 to the inch: 210 mm / 25.4 * 72 = 595.2756 wide, and a 20 mm margin
    // gives 56.6929.
    QTest::newRow("nothing stored") << Stored{} << "a4" << 595.2756 << 56.6929 << PrintColorMode::color;
    // Both stored strings differ from known ones in letter case alone, so each setting falls back
    // separately to its default.
    QTest::newRow("keys are exact: A4 falls back")
        << Stored{{"printing.pageFormatKey", "A4"}, {"printing.colorMode", "BlackAndWhite"}} << "a4" << 595.2756
        << 56.6929 << PrintColorMode::color;
    QTest::newRow("a5, black and white")
        << Stored{{"printing.pageFormatKey", "a5"}, {"printing.colorMode", "blackAndWhite"}} << "a5" << 419.5276
        << 56.6929 << PrintColorMode::blackAndWhite;
    // Legal is measured in inches: 8.5 * 72 = 612 wide, with a margin of one inch instead of 20
    // mm.
    QTest::newRow("legal") << Stored{{"printing.pageFormatKey", "legal"}} << "legal" << 612.0 << 72.0
                           << PrintColorMode::color;
}

void PrintPreferencesTest::storedValuesReadBackWithFallbacks()
{
    // The alias is needed here: the comma inside QMap<QString, QString> would split the macro's
    // arguments.
    QFETCH(Stored, stored);
    QFETCH(QString, key);
    QFETCH(double, width);
    QFETCH(double, margin);
    QFETCH(PrintColorMode, mode);
    InMemoryPreferencesStore store;
    store.values = stored;
    const PrintPreferences preferences = PrintPreferencesStore::load(store);
    QCOMPARE(preferences.pageFormatKey, key);
    // The expected sizes are rounded to four decimals, so QCOMPARE's much tighter tolerance for
    // doubles would refuse them.
    QVERIFY(qAbs(preferences.pageFormat().width - width) < 0.001);
    QVERIFY(qAbs(preferences.pageFormat().margins.left - margin) < 0.001);
    QCOMPARE(preferences.colorMode, mode);
    QCOMPARE(preferences.printColor(), mode == PrintColorMode::blackAndWhite ? PrintColor::Grayscale : PrintColor::Color);
    // No row stores a printer URL, so paper and colour settings alone must not count as a printer.
    QVERIFY(!preferences.hasPrinter());
}

// A printer saved without a name prints under its URL; the message then says "your printer".
void PrintPreferencesTest::savedPrinterIsDescribedToThePrintService()
{
    InMemoryPreferencesStore store;
    PrintPreferencesStore::savePrinter(store, QStringLiteral("Office Laser"), QStringLiteral("ipp://office"));
    PrintPreferences named = PrintPreferencesStore::load(store);
    QVERIFY(named.hasPrinter());
    QCOMPARE(named.printer(), (PrinterRef{"ipp://office", "Office Laser", true, false}));
    QCOMPARE(named.startedMessage(QStringLiteral("Printing invoice INV-7")), "Printing invoice INV-7 to Office Laser...");

    store.remove(QStringLiteral("printing.printerName"));
    const PrintPreferences unnamed = PrintPreferencesStore::load(store);
    QCOMPARE(unnamed.printer(), (PrinterRef{"ipp://office", "ipp://office", true, false}));
    QCOMPARE(unnamed.startedMessage(QStringLiteral("Printing invoice INV-7")), "Printing invoice INV-7 to your printer...");

    // The key is still present but its value is empty, so hasPrinter has to look at the text and
    // not just at whether something is stored.
    store.values[QStringLiteral("printing.printerUrl")] = QString();
    QVERIFY(!PrintPreferencesStore::load(store).hasPrinter());
}

void PrintPreferencesTest::clearingThePrinterKeepsPaperAndColour()
{
    InMemoryPreferencesStore store;
    PrintPreferencesStore::savePageFormat(store, QStringLiteral("letter"));
    PrintPreferencesStore::saveColorMode(store, PrintColorMode::blackAndWhite);
    PrintPreferencesStore::savePrinter(store, QStringLiteral("Office Laser"), QStringLiteral("ipp://office"));
    // Cleared after the other settings are saved, so a clear that wiped too much would show up
    // below.
    PrintPreferencesStore::clearPrinter(store);
    const PrintPreferences preferences = PrintPreferencesStore::load(store);
    QVERIFY(!preferences.printerUrl && !preferences.printerName);
    QCOMPARE(preferences.pageFormatKey, "letter");
    QCOMPARE(preferences.colorMode, PrintColorMode::blackAndWhite);
    QCOMPARE(store.values.value("printing.colorMode"), "blackAndWhite");
    PrintPreferencesStore::saveColorMode(store, PrintColorMode::color);
    // Checked in the raw store because load turns unknown text into color as well, which would
    // hide a misspelt value.
    QCOMPARE(store.values.value("printing.colorMode"), "color");
}

TESSALY_GUILESS_TEST(PrintPreferencesTest)
