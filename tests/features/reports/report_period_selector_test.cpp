/*
 * Checks the period selector and its option sheet in a real window: the field text, the chips, the
 * ticked rows, what a choice reports and what a screen reader hears. SelectorFixture turns the
 * callbacks into a list of strings, so a test reads there what an action reported. A choice does
 * not select anything by itself: it goes out through a callback and takes effect when
 * setSelection() hands it back, which a test does with select() or leaves to the following flag.
 * openSheet() clicks the field and returns the sheet on top of the navigator. The clock stands at
 * 10 May 2025, which settles the default periods and the rows of the sheets.
 */
#include "report_period_selector_test.h"

#include "core/reports/report_period_text.h"
#include "features/customers/customers_session.h"
#include "features/shared/report_option_sheet.h"
#include "features/shared/report_period_selector.h"
#include "support/accessibility_recorder.h"
#include "support/test_main.h"
#include "support/utc_time.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardPaths>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

// Used unless a test passes its own list, as oneKindShowsNoChips does to get a selector without
// chips.
const QList<ReportPeriodType> allPeriodKinds{ReportPeriodType::day,     ReportPeriodType::month,
                                             ReportPeriodType::year,    ReportPeriodType::quarter,
                                             ReportPeriodType::financialYear, ReportPeriodType::custom};

// A selector on 10 May 2025 in India that records what it reports; following, it shows what it
// reported as a report screen does.
struct SelectorFixture {
    // Supplies the clock, the window and the navigator; these tests start no server behind it.
    CustomersSession session{QStringLiteral("http://127.0.0.1:9")};
    QStringList reported;
    ReportPeriodSelector *selector = nullptr;
    // Only the month and year callbacks look at this. The other kinds record the choice and leave
    // the selection alone, so a test that follows them must call select() itself.
    bool following = false;

    explicit SelectorFixture(QList<ReportPeriodType> kinds = allPeriodKinds)
    {
        // 06:00 UTC is 11:30 in India, well inside 10 May. The clock is set before the selector is
        // built from it.
        session.clock.setNow(utc("2025-05-10T06:00:00"));
        // The callbacks capture this, so the fixture has to stay where it was built.
        ReportPeriodCallbacks callbacks{
            .onTypeChanged = [this](ReportPeriodType type) { reported << reportPeriodChipText(type); },
            .onDayChanged = [this](QDate day) { reported << day.toString(Qt::ISODate); },
            .onMonthChanged =
                [this](QDate month) {
                    reported << month.toString(Qt::ISODate);
                    // Handing the selection back inside the callback puts the new period on the
                    // field at once; the test of what is heard after a pick relies on it.
                    if (following)
                        select({.type = ReportPeriodType::month, .monthAnchor = month});
                },
            .onYearChanged =
                [this](int year) {
                    reported << QString::number(year);
                    if (following)
                        select({.type = ReportPeriodType::year, .year = year});
                },
            .onQuarterChanged = [this](int year, int quarter) { reported << financialQuarterText(year, quarter); },
            .onFinancialYearChanged = [this](int year) { reported << financialYearText(year); },
            .onCustomRangeChanged = [this](ReportDayRange) { reported << QStringLiteral("range"); },
        };
        selector = new ReportPeriodSelector(AppTheme::current(), session.clock, std::move(kinds), callbacks);
        session.show(selector);
        // Focus and key events need an active window, so the constructor waits for it before a
        // test sends any.
        session.window.activateWindow();
        [this] { QVERIFY(QTest::qWaitForWindowActive(&session.window)); }();
    }

    void select(const ReportPeriodChange &change)
    {
        // Starts from the initial selection of 10 May 2025 each time, not from the last one, so
        // members left out take that day's defaults: the kind financialYear alone gives FY
        // 2025-26. Keep the date in step with the clock above.
        selector->setSelection(ReportPeriodSelection::initial(QDate(2025, 5, 10)).copyWith(change));
    }

    ReportOptionSheet *openSheet()
    {
        QTest::mouseClick(selector->field(), Qt::LeftButton);
        ReportOptionSheet *sheet = nullptr;
        // QTRY_VERIFY leaves with a bare return on failure, which a function returning a pointer
        // cannot do, so the lambda takes it. On a timeout the caller gets null and the test is
        // already marked as failed.
        [&] { QTRY_VERIFY((sheet = qobject_cast<ReportOptionSheet *>(session.navigator()->topContent()))); }();
        return sheet;
    }
};

QStringList sheetRows(ReportOptionSheet *sheet)
{
    QStringList rows;
    for (int i = 0; i < sheet->list()->count(); ++i)
        rows << sheet->list()->item(i)->text();
    return rows;
}

// The rows drawn ticked.
QList<int> tickedRows(ReportOptionSheet *sheet)
{
    QList<int> rows;
    for (int i = 0; i < sheet->list()->count(); ++i) {
        // The tick is the row's decoration; a row without one answers with a null variant.
        if (!sheet->list()->item(i)->data(Qt::DecorationRole).isNull())
            rows << i;
    }
    return rows;
}

} // namespace

void ReportPeriodSelectorTest::labels_data()
{
    QTest::addColumn<ReportPeriodChange>("change");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    using T = ReportPeriodType;
    QTest::newRow("day") << ReportPeriodChange{.type = T::day, .day = QDate(2025, 3, 5)} << "Day" << "05/03/2025";
    QTest::newRow("month") << ReportPeriodChange{.type = T::month, .monthAnchor = QDate(2025, 3, 1)} << "Month"
                           << "March 2025";
    QTest::newRow("year") << ReportPeriodChange{.type = T::year, .year = 2025} << "Year" << "2025";
    // The year given is the one the financial year starts in, so the fourth quarter of 2024 falls
    // in January to March 2025.
    QTest::newRow("quarter") << ReportPeriodChange{.type = T::quarter, .financialYearStart = 2024, .quarterIndex = 4}
                             << "Quarter" << "Q4 FY 2024-25 (Jan - Mar 2025)";
    // The second half is the next year in two digits: 1999 + 1 = 2000 is written 00.
    QTest::newRow("financial year across the century") << ReportPeriodChange{.type = T::financialYear,
                                                                             .financialYearStart = 1999}
                                                        << "Financial Year" << "FY 1999-00";
    QTest::newRow("custom unpicked: this month to today") << ReportPeriodChange{.type = T::custom} << "Custom Range"
                                                          << "01/05/2025 — 10/05/2025";
}

void ReportPeriodSelectorTest::labels()
{
    QFETCH(ReportPeriodChange, change);
    QFETCH(QString, label);
    QFETCH(QString, value);
    SelectorFixture f;
    f.select(change);
    QCOMPARE(f.selector->field()->label(), label);
    QCOMPARE(f.selector->field()->text(), value);
    QStringList checked;
    for (QPushButton *chip : f.selector->chips()) {
        if (chip->isChecked())
            checked << chip->text();
    }
    // Comparing the whole list also proves that no second chip is checked. The custom chip is the
    // one whose text is shorter than the field's label.
    QCOMPARE(checked, QStringList{label == "Custom Range" ? QStringLiteral("Custom") : label});
}

void ReportPeriodSelectorTest::oneKindShowsNoChips()
{
    SelectorFixture f({ReportPeriodType::financialYear});
    QVERIFY(f.selector->chips().isEmpty());
    // The container of the chips must be absent too, not just empty.
    QVERIFY(!f.selector->findChild<QWidget *>(QStringLiteral("periodTypeChips")));
    f.select({.type = ReportPeriodType::financialYear});
    QCOMPARE(f.selector->field()->text(), QStringLiteral("FY 2025-26"));
}

// Twelve quarters from today's; a quarter in force that is not among them ticks none.
void ReportPeriodSelectorTest::quarterSheetListsNewestFirst()
{
    SelectorFixture f;
    // One quarter before today's, so the tick has to follow the selection and not the clock.
    f.select({.type = ReportPeriodType::quarter, .financialYearStart = 2024, .quarterIndex = 4});
    ReportOptionSheet *sheet = f.openSheet();
    const QStringList rows = sheetRows(sheet);
    QCOMPARE(rows.size(), 12);
    QCOMPARE(rows.at(0), QStringLiteral("Q1 FY 2025-26 (Apr - Jun 2025)"));
    QCOMPARE(rows.at(1), QStringLiteral("Q4 FY 2024-25 (Jan - Mar 2025)"));
    // Counting back from Q1 FY 2025-26, rows 1 to 4 are the quarters of FY 2024-25, rows 5 to 8
    // those of FY 2023-24, and rows 9 to 11 end at the second quarter of FY 2022-23.
    QCOMPARE(rows.at(11), QStringLiteral("Q2 FY 2022-23 (Jul - Sep 2022)"));
    QCOMPARE(tickedRows(sheet), QList<int>{1});
    QTest::keyClick(sheet->list(), Qt::Key_Escape);
    // Wait until the sheet is gone, or the next openSheet() could return this one while it closes.
    QTRY_VERIFY(!qobject_cast<ReportOptionSheet *>(f.session.navigator()->topContent()));

    // One quarter older than the last row: the field still shows it, although the sheet has no row
    // to tick.
    f.select({.type = ReportPeriodType::quarter, .financialYearStart = 2022, .quarterIndex = 1});
    QCOMPARE(f.selector->field()->text(), QStringLiteral("Q1 FY 2022-23 (Apr - Jun 2022)"));
    sheet = f.openSheet();
    QVERIFY(tickedRows(sheet).isEmpty());
}

void ReportPeriodSelectorTest::escapeReportsNothingAndARepickReports()
{
    SelectorFixture f;
    f.select({.type = ReportPeriodType::financialYear, .financialYearStart = 2025});
    ReportOptionSheet *sheet = f.openSheet();
    QCOMPARE(sheetRows(sheet), (QStringList{"FY 2025-26", "FY 2024-25", "FY 2023-24", "FY 2022-23"}));
    QTest::keyClick(sheet->list(), Qt::Key_Escape);
    QTRY_VERIFY(!qobject_cast<ReportOptionSheet *>(f.session.navigator()->topContent()));
    QVERIFY(f.reported.isEmpty());

    // The value in force, picked again by keyboard, is reported: the report reloads.
    sheet = f.openSheet();
    QCOMPARE(sheet->list()->currentRow(), 0);
    // Down and Up end on row 0 again, so Return picks the value already in force.
    QTest::keyClick(sheet->list(), Qt::Key_Down);
    QTest::keyClick(sheet->list(), Qt::Key_Up);
    QTest::keyClick(sheet->list(), Qt::Key_Return);
    QTRY_COMPARE(f.reported, QStringList{"FY 2025-26"});

    // Enter on the focused field opens the kind's sheet; the chip of the kind in force reports.
    f.selector->field()->lineEdit()->setFocus();
    QTest::keyClick(f.selector->field()->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY((sheet = qobject_cast<ReportOptionSheet *>(f.session.navigator()->topContent())));
    sheet->findChild<QAbstractButton *>(QStringLiteral("optionSheetClose"))->click();
    QTRY_VERIFY(!qobject_cast<ReportOptionSheet *>(f.session.navigator()->topContent()));
    f.selector->findChild<QPushButton *>(QStringLiteral("periodChipFinancialYear"))->click();
    // The close button has added nothing to the list, and the chip reports although it was already
    // the checked one.
    QCOMPARE(f.reported, (QStringList{"FY 2025-26", "Financial Year"}));
}

// However a chip is pressed (a click, Space, a screen reader's toggle action), it reports its
// kind and shows the selection it is given: never a second chip drawn selected beside the one
// in force.
void ReportPeriodSelectorTest::chipActionsReportTheirKind_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("click") << "click";
    QTest::newRow("Space") << "space";
    QTest::newRow("screen reader's toggle") << "toggle";
}

void ReportPeriodSelectorTest::chipActionsReportTheirKind()
{
    QFETCH(QString, how);
    SelectorFixture f;
    // Month is in force, so the Year chip starts unchecked and a wrongly kept check would show.
    f.select({.type = ReportPeriodType::month, .monthAnchor = QDate(2025, 3, 1)});
    auto *chip = f.selector->findChild<QPushButton *>(QStringLiteral("periodChipYear"));
    if (how == QStringLiteral("click")) {
        QTest::mouseClick(chip, Qt::LeftButton);
    } else if (how == QStringLiteral("space")) {
        chip->setFocus(Qt::TabFocusReason);
        QTest::keyClick(chip, Qt::Key_Space);
    } else {
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(chip);
        QVERIFY(access && access->actionInterface());
        QVERIFY(access->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        // Qt's stock button interface answers this with toggle(), which flips the check without
        // emitting clicked(). Code that listened to clicks alone would miss it, so this way in has
        // a row of its own.
        access->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    }
    QTRY_COMPARE(f.reported, QStringList{"Year"});
    QStringList checked;
    for (QPushButton *each : f.selector->chips()) {
        if (each->isChecked())
            checked << each->text();
    }
    // The selection has not come back yet: the chip in force stays the only one selected.
    QCOMPARE(checked, QStringList{"Month"});
    // Plays the part of the report screen, which answers the report with the new selection.
    f.select({.type = ReportPeriodType::year, .year = 2025});
    checked.clear();
    for (QPushButton *each : f.selector->chips()) {
        if (each->isChecked())
            checked << each->text();
    }
    QCOMPARE(checked, QStringList{"Year"});
    // Checking the Year chip from setSelection() must not count as a press: a second entry here
    // would mean the selector reports its own update, and a screen would load again.
    QCOMPARE(f.reported, QStringList{"Year"});
}

void ReportPeriodSelectorTest::aPickFromASheetIsHeardOnceOnTheField_data()
{
    QTest::addColumn<ReportPeriodChange>("inForce");
    QTest::addColumn<QString>("tickedRow");
    QTest::addColumn<QString>("picked");
    using T = ReportPeriodType;
    // The last column is the row below the ticked one; rows run from newest to oldest, so one Down
    // goes from May to April.
    QTest::newRow("month") << ReportPeriodChange{.type = T::month, .monthAnchor = QDate(2025, 5, 1)}
                           << QStringLiteral("May 2025") << QStringLiteral("April 2025");
    QTest::newRow("year") << ReportPeriodChange{.type = T::year, .year = 2025} << QStringLiteral("2025")
                          << QStringLiteral("2024");
}

// By keyboard: the sheet is heard before its ticked row (the row used to come first), and the
// period picked is on the field when the focus comes back to it: heard once with its new value,
// not under the old one and then renamed.
void ReportPeriodSelectorTest::aPickFromASheetIsHeardOnceOnTheField()
{
    QFETCH(ReportPeriodChange, inForce);
    QFETCH(QString, tickedRow);
    QFETCH(QString, picked);
    SelectorFixture f;
    // The field must change while the pick is being reported, as on a real screen, so the fixture
    // hands the selection back itself.
    f.following = true;
    f.select(inForce);
    QLineEdit *field = f.selector->field()->lineEdit();
    field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(field->hasFocus());

    // Created once the field has the focus, so that first focus move is not among the events
    // heard.
    AccessibilityRecorder heard;
    QTest::keyClick(field, Qt::Key_Return);
    ReportOptionSheet *sheet = nullptr;
    QTRY_VERIFY((sheet = qobject_cast<ReportOptionSheet *>(f.session.navigator()->topContent())));
    QTRY_VERIFY(sheet->list()->hasFocus());
    // Delivers announcements still queued after the list took the focus, before the events are
    // read.
    QCoreApplication::processEvents();
    int sheetShown = -1;
    int rowHeard = -1;
    for (int i = 0; i < heard.events().size(); ++i) {
        const HeardEvent &event = heard.events().at(i);
        // An ancestor of the sheet counts, because the sheet can appear as part of a container.
        // The object is tested first for being there and for being a widget, which the cast needs.
        if (sheetShown < 0 && event.type == QAccessible::ObjectShow && event.object
            && event.object->isWidgetType() && static_cast<QWidget *>(event.object.data())->isAncestorOf(sheet))
            sheetShown = i;
        // A list may tell its row by a focus event or by a change of active descendant; whichever
        // comes first counts.
        if (rowHeard < 0 && (event.type == QAccessible::Focus || event.type == QAccessible::ActiveDescendantChanged))
            rowHeard = i;
    }
    // -1 means not heard. Without the first test, a sheet that was never announced would pass,
    // since -1 is below any index.
    QVERIFY2(sheetShown >= 0 && sheetShown < rowHeard, qPrintable(heard.transcript()));
    QCOMPARE(heard.focusNames(), QStringList{tickedRow});

    heard.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QCoreApplication::processEvents();
    QCOMPARE(field->text(), picked);
    // The first move is the Down inside the list, so it is dropped; what remains must be the
    // single return to the field.
    const QList<HeardEvent> onField = heard.focusMoves().mid(1);
    QCOMPARE(onField.size(), 1);
    QCOMPARE(onField.first().value, picked);
    // Nothing renames the field once it is heard (the sheet's list tells its new row before).
    const QList<HeardEvent> &events = heard.events();
    // Looks for Focus alone, so a row told as a change of active descendant is passed over.
    const auto onFieldAt = std::find_if(events.cbegin(), events.cend(), [](const HeardEvent &event) {
        return event.type == QAccessible::Focus;
    });
    QVERIFY(onFieldAt != events.cend());
    QVERIFY2(std::none_of(onFieldAt, events.cend(),
                          [](const HeardEvent &event) { return event.type == QAccessible::NameChanged; }),
             qPrintable(heard.transcript()));
}

// Saves two pictures for a person to look at, under the same names on each run. The test fails
// only if a picture cannot be saved, not because of how it looks.
void ReportPeriodSelectorTest::renders()
{
    SelectorFixture f;
    f.select({.type = ReportPeriodType::month, .monthAnchor = QDate(2025, 3, 1)});
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    QVERIFY(f.session.window.grab().save(dir + QStringLiteral("/report_period_selector.png")));
    f.openSheet();
    // Gives the sheet time to finish appearing, so the picture does not catch it halfway.
    QTest::qWait(300);
    QVERIFY(f.session.window.grab().save(dir + QStringLiteral("/report_month_sheet.png")));
}

TESSALY_TEST(ReportPeriodSelectorTest)
