#include "printing_section_test.h"

#include "features/settings/printing_section.h"
#include "platform/ui/main_window.h"
#include "platform/ui/navigator.h"
#include "platform/ui/snack_bar.h"
#include "support/fake_pdf_print_service.h"
#include "support/in_memory_preferences_store.h"
#include "support/manual_clock.h"
#include "support/test_main.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/segmented_button.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using StoredPrinting = QMap<QString, QString>;

// The printing card alone in a window, over preferences and a print service of its own.
struct PrintingCard {
    InMemoryPreferencesStore preferences;
    FakePdfPrintService printService;
    ManualClock clock;
    MainWindow window{clock};
    PrintingSection *section = nullptr;

    explicit PrintingCard(const StoredPrinting &stored = {}, bool canListPrinters = true)
    {
        for (auto it = stored.begin(); it != stored.end(); ++it)
            preferences.set(it.key(), it.value());
        printService.capabilitiesToReport.canListPrinters = canListPrinters;
        section = new PrintingSection(AppTheme::current(), preferences, printService);
        window.navigator()->setHome(section);
        window.resize(1280, 800);
        window.show();
    }

    QString printer() const { return section->findChild<QLabel *>(QStringLiteral("printerText"))->text(); }
    QPushButton *choose() const { return section->findChild<QPushButton *>(QStringLiteral("choosePrinterButton")); }
    QPushButton *remove() const { return section->findChild<QPushButton *>(QStringLiteral("removePrinterButton")); }
    SegmentedButton *color() const { return section->findChild<SegmentedButton *>(QStringLiteral("colorModeSelector")); }
    QComboBox *pageSize() const { return section->findChild<QComboBox *>(QStringLiteral("pageSizeField")); }
    bool shown(const QWidget *widget) const { return widget->isVisibleTo(section); }
    std::optional<QString> stored(const char *key) const { return preferences.get(QString::fromUtf8(key)); }
};

} // namespace

Q_DECLARE_METATYPE(StoredPrinting)

void PrintingSectionTest::showsWhatIsStored_data()
{
    QTest::addColumn<StoredPrinting>("stored");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("chooseText");
    QTest::addColumn<bool>("removable");
    QTest::addColumn<int>("colorIndex");
    QTest::addColumn<QString>("pageSize");
    QTest::newRow("nothing stored") << StoredPrinting{} << "No printer connected" << "Choose printer" << false << 0
                                    << "A4";
    QTest::newRow("a printer without a name")
        << StoredPrinting{{"printing.printerUrl", "HP_LaserJet_M1005"}, {"printing.colorMode", "blackAndWhite"},
                          {"printing.pageFormatKey", "letter"}}
        << "HP_LaserJet_M1005" << "Change printer" << true << 1 << "Letter";
    QTest::newRow("a named printer, unknown paper")
        << StoredPrinting{{"printing.printerUrl", "hp1"}, {"printing.printerName", "Front desk & counter"},
                          {"printing.pageFormatKey", "foo"}, {"printing.colorMode", "sepia"}}
        << "Front desk & counter" << "Change printer" << true << 0 << "A4";
    QTest::newRow("an emptied address") << StoredPrinting{{"printing.printerUrl", ""}, {"printing.printerName", "Old"}}
                                        << "No printer connected" << "Choose printer" << false << 0 << "A4";
}

void PrintingSectionTest::showsWhatIsStored()
{
    QFETCH(StoredPrinting, stored);
    QFETCH(QString, printer);
    QFETCH(QString, chooseText);
    QFETCH(bool, removable);
    QFETCH(int, colorIndex);
    QFETCH(QString, pageSize);
    PrintingCard card(stored);
    QCOMPARE(card.printer(), printer);
    QCOMPARE(card.choose()->text(), chooseText);
    QCOMPARE(card.shown(card.remove()), removable);
    QCOMPARE(card.color()->selectedIndex(), colorIndex);
    QCOMPARE(card.pageSize()->currentText(), pageSize);
    QVERIFY(!card.shown(card.section->findChild<QLabel *>(QStringLiteral("noPrintersText"))));
}

void PrintingSectionTest::editsAreWrittenAndReadBack()
{
    PrintingCard card;
    card.printService.pickedPrinter = PrinterRef{QStringLiteral("hp1"), QStringLiteral("Counter printer"), true, false};
    card.choose()->click();
    QCOMPARE(card.stored("printing.printerUrl"), std::optional<QString>(QStringLiteral("hp1")));
    QCOMPARE(card.stored("printing.printerName"), std::optional<QString>(QStringLiteral("Counter printer")));
    QCOMPARE(card.printer(), QStringLiteral("Counter printer"));
    QCOMPARE(card.choose()->text(), QStringLiteral("Change printer"));

    QTest::mouseClick(card.color(), Qt::LeftButton, {}, card.color()->segmentRect(1).center());
    QCOMPARE(card.stored("printing.colorMode"), std::optional<QString>(QStringLiteral("blackAndWhite")));
    QCOMPARE(card.color()->selectedIndex(), 1);
    card.pageSize()->activated(card.pageSize()->findText(QStringLiteral("Legal")));
    QCOMPARE(card.stored("printing.pageFormatKey"), std::optional<QString>(QStringLiteral("legal")));
    QCOMPARE(card.pageSize()->currentText(), QStringLiteral("Legal"));

    // A cancelled chooser keeps the saved printer.
    card.printService.pickedPrinter.reset();
    card.choose()->click();
    QCOMPARE(card.printer(), QStringLiteral("Counter printer"));

    card.remove()->click();
    QVERIFY(!card.stored("printing.printerUrl"));
    QVERIFY(!card.stored("printing.printerName"));
    QCOMPARE(card.printer(), QStringLiteral("No printer connected"));
    QCOMPARE(card.choose()->text(), QStringLiteral("Choose printer"));
    QVERIFY(!card.shown(card.remove()));
    QCOMPARE(card.stored("printing.colorMode"), std::optional<QString>(QStringLiteral("blackAndWhite")));
}

// While the chooser is open its button cannot open a second one; "Remove" stays usable.
void PrintingSectionTest::chooserHoldsItsButton()
{
    PrintingCard card({{"printing.printerUrl", "hp1"}});
    bool chooseEnabled = true;
    bool removeEnabled = false;
    card.printService.whilePicking = [&card, &chooseEnabled, &removeEnabled] {
        chooseEnabled = card.choose()->isEnabled();
        removeEnabled = card.remove()->isEnabled() && card.shown(card.remove());
    };
    card.choose()->click();
    QCOMPARE(card.printService.pickCount, 1);
    QVERIFY(!chooseEnabled);
    QVERIFY(removeEnabled);
    QVERIFY(card.choose()->isEnabled());
}

void PrintingSectionTest::chooserFailureIsSaid()
{
    PrintingCard card({{"printing.printerUrl", "hp1"}, {"printing.printerName", "Counter"}});
    card.printService.pickFailure = QStringLiteral("The print system is not running");
    card.choose()->click();
    SnackBar *bar = card.window.navigator()->snackBar();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->text(), QStringLiteral("Could not open the printer picker."));
    QCOMPARE(card.printer(), QStringLiteral("Counter"));
    QVERIFY(card.choose()->isEnabled());
}

// The chooser runs a loop of its own, in which the section may go (a sign-in that ended): the
// printer picked is kept, and nothing of the section is read after.
void PrintingSectionTest::sectionGoneUnderTheChooserKeepsTheChoice()
{
    PrintingCard card;
    card.printService.pickedPrinter = PrinterRef{QStringLiteral("hp1"), QStringLiteral("Counter printer"), true, false};
    const QPointer<PrintingSection> section = card.section;
    card.printService.whilePicking = [section] { delete section.data(); };
    card.choose()->click();
    QVERIFY(section.isNull());
    QCOMPARE(card.stored("printing.printerUrl"), std::optional<QString>(QStringLiteral("hp1")));
    QCOMPARE(card.stored("printing.printerName"), std::optional<QString>(QStringLiteral("Counter printer")));
    QVERIFY(!card.window.navigator()->snackBar()->isVisible());
}

// Without printers on this computer there is nothing to choose; colour and paper still are.
void PrintingSectionTest::noPrinterInstalled()
{
    PrintingCard card({}, false);
    auto *sentence = card.section->findChild<QLabel *>(QStringLiteral("noPrintersText"));
    QVERIFY(card.shown(sentence));
    QCOMPARE(sentence->text(), QStringLiteral("No printer is installed on this computer."));
    QVERIFY(!card.shown(card.choose()));
    QVERIFY(!card.shown(card.remove()));
    QVERIFY(card.color()->isEnabled());
    QVERIFY(card.pageSize()->isEnabled());
    card.pageSize()->activated(card.pageSize()->findText(QStringLiteral("A5")));
    QCOMPARE(card.stored("printing.pageFormatKey"), std::optional<QString>(QStringLiteral("a5")));
}

TESSALY_TEST(PrintingSectionTest)
