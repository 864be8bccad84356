#include "ui/theme/app_theme.h"
#include "ui/widgets/keyboard_search_dropdown.h"
#include "ui/widgets/spoken_status.h"
#include "support/accessibility_recorder.h"
#include "support/manual_clock.h"
#include "support/test_main.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

constexpr int kRowHeight = 30;

KeyboardSearchDropdown::RowBuilder labels(const QStringList &texts)
{
    return [texts](int index) {
        auto *label = new QLabel(texts.value(index));
        label->setFixedHeight(kRowHeight);
        label->setContentsMargins(12, 0, 12, 0);
        return label;
    };
}

QStringList names(int count)
{
    QStringList result;
    for (int i = 0; i < count; ++i)
        result << QStringLiteral("Customer %1").arg(i + 1);
    return result;
}

QWidget *makeFooter(const QString &text = QStringLiteral("Add a new customer"))
{
    auto *footer = new QLabel(text);
    footer->setFixedHeight(kRowHeight);
    footer->setContentsMargins(12, 0, 12, 0);
    return footer;
}

void sendKey(QWidget *target, QEvent::Type type, int key, bool autoRepeat)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(target, &event);
}

} // namespace

// Counts the presses of Return and Enter that reach a widget.
class ReturnCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            presses += key == Qt::Key_Return || key == Qt::Key_Enter ? 1 : 0;
        }
        return false;
    }
};

class KeyboardSearchDropdownTest : public QObject {
    Q_OBJECT

    std::optional<AppTheme> m_theme;
    ManualClock m_clock;
    // A form: a field before, the dropdown, a field after.
    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_before = nullptr;
    KeyboardSearchDropdown *m_dropdown = nullptr;
    QLineEdit *m_after = nullptr;

    QLineEdit *field() const { return m_dropdown->field(); }

    void buildForm(QWidget *form)
    {
        auto *layout = new QVBoxLayout(form);
        m_before = new QLineEdit(form);
        m_before->setObjectName(QStringLiteral("before"));
        layout->addWidget(m_before);
        m_dropdown = new KeyboardSearchDropdown(*m_theme, m_clock, new QLineEdit, form);
        layout->addWidget(m_dropdown);
        m_after = new QLineEdit(form);
        m_after->setObjectName(QStringLiteral("after"));
        layout->addWidget(m_after);
        layout->addStretch(1);
    }

    void showActive()
    {
        m_window->resize(360, 420);
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        field()->setFocus();
        QTRY_VERIFY(field()->hasFocus());
    }

    void saveRender(const QString &name)
    {
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(name);
        QVERIFY2(m_window->grab().save(path), qPrintable(path));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_theme = AppTheme::light();
        m_theme->apply(*qApp);
    }

    void init()
    {
        m_window = std::make_unique<QWidget>();
        buildForm(m_window.get());
    }

    void cleanup() { m_window.reset(); }

    // Keys only act on the field while no list shows.
    void keysWithoutList_data()
    {
        QTest::addColumn<bool>("show");
        QTest::addColumn<int>("count");
        QTest::newRow("hidden") << false << 3;
        QTest::newRow("shown without rows") << true << 0;
    }

    void keysWithoutList()
    {
        QFETCH(bool, show);
        QFETCH(int, count);
        m_dropdown->setResults(count, labels(names(count)));
        m_dropdown->setShowResults(show);
        showActive();
        QSignalSpy picked(m_dropdown, &KeyboardSearchDropdown::resultSelected);
        QTest::keyClicks(field(), QStringLiteral("ra"));
        QTest::keyClick(field(), Qt::Key_Down);
        QTest::keyClick(field(), Qt::Key_Return);
        QTest::keyClick(field(), Qt::Key_Left);
        QCOMPARE(field()->cursorPosition(), 1);
        QCOMPARE(m_dropdown->highlightedRow(), 0);
        QVERIFY(!m_dropdown->findChild<QWidget *>(QStringLiteral("keyboardSearchList"))->isVisible());
        QTest::keyClick(field(), Qt::Key_Tab);
        QCOMPARE(picked.count(), 0);
        QCOMPARE(field()->text(), QStringLiteral("ra"));
        QTRY_VERIFY(m_after->hasFocus());
    }

    void noWrapAtEitherEnd()
    {
        m_dropdown->setResults(3, labels(names(3)));
        m_dropdown->setShowResults(true);
        showActive();
        QTest::keyClick(field(), Qt::Key_Up);
        QCOMPARE(m_dropdown->highlightedRow(), 0);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(field(), Qt::Key_Down);
        QCOMPARE(m_dropdown->highlightedRow(), 2);
        QTest::keyClick(field(), Qt::Key_Up);
        QCOMPARE(m_dropdown->highlightedRow(), 1);
    }

    // The row after the results is the footer's; without a footer the last result stays picked.
    void footerRow_data()
    {
        QTest::addColumn<bool>("withFooter");
        QTest::addColumn<int>("expectedResult");
        QTest::addColumn<int>("expectedFooter");
        QTest::newRow("footer") << true << -1 << 1;
        QTest::newRow("no footer") << false << 1 << 0;
    }

    void footerRow()
    {
        QFETCH(bool, withFooter);
        QFETCH(int, expectedResult);
        QFETCH(int, expectedFooter);
        m_dropdown->setResults(2, labels(names(2)));
        if (withFooter)
            m_dropdown->setFooter(makeFooter());
        m_dropdown->setShowResults(true);
        showActive();
        QSignalSpy picked(m_dropdown, &KeyboardSearchDropdown::resultSelected);
        QSignalSpy footer(m_dropdown, &KeyboardSearchDropdown::footerSelected);
        QTest::keyClick(field(), Qt::Key_Down);
        QTest::keyClick(field(), Qt::Key_Down);
        QTest::keyClick(field(), Qt::Key_Return);
        QCOMPARE(footer.count(), expectedFooter);
        QCOMPARE(picked.count(), expectedResult < 0 ? 0 : 1);
        if (expectedResult >= 0)
            QCOMPARE(picked.first().first().toInt(), expectedResult);
    }

    // New results keep the highlight on the row the user moved to while it is among them, so
    // Return picks the row last heard; other results, and results the user never moved in, start
    // at the first row; the same rows again change nothing.
    void newResultsKeepTheRowMovedTo()
    {
        m_dropdown->setResults(3, labels(names(3)));
        m_dropdown->setShowResults(true);
        showActive();
        QTest::keyClick(field(), Qt::Key_Down);
        QCOMPARE(m_dropdown->highlightedRow(), 1);
        m_dropdown->setResults(3, labels(names(3)));
        QCOMPARE(m_dropdown->highlightedRow(), 1);
        // A late reply puts another row first: the highlight goes with "Customer 2".
        m_dropdown->setResults(3, labels({QStringLiteral("Customer 0"), QStringLiteral("Customer 1"),
                                          QStringLiteral("Customer 2")}));
        QCOMPARE(m_dropdown->highlightedRow(), 2);
        m_dropdown->setResults(2, labels({QStringLiteral("Ravi Traders"), QStringLiteral("Ravi Kumar")}));
        QCOMPARE(m_dropdown->highlightedRow(), 0);
        m_dropdown->setResults(2, labels({QStringLiteral("Asha Stores"), QStringLiteral("Ravi Traders")}));
        QCOMPARE(m_dropdown->highlightedRow(), 0);

        // A footer that comes keeps the row; one moved to stays through new results, and its view
        // with it.
        QTest::keyClick(field(), Qt::Key_Down);
        QWidget *footer = makeFooter();
        m_dropdown->setFooter(footer);
        QCOMPARE(m_dropdown->highlightedRow(), 1);
        QTest::keyClick(field(), Qt::Key_Down);
        m_dropdown->setResults(3, labels(names(3)));
        QCOMPARE(m_dropdown->highlightedRow(), 3);
        QTRY_VERIFY(footer->isVisible());
        QCOMPARE(footer->parentWidget(), m_dropdown->rowWidget(3));
        m_dropdown->setFooter(nullptr);
        QCOMPARE(m_dropdown->highlightedRow(), 0);
        QSignalSpy picked(m_dropdown, &KeyboardSearchDropdown::resultSelected);
        QTest::keyClick(field(), Qt::Key_Return);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.first().first().toInt(), 0);
    }

    // Typed "Kulkarni", a screen reader user hears how many rows came and the highlighted one, the
    // one Return would pick; Down is heard as the next row, and Return picks that one and says so.
    // Nothing was heard, and Down then Return picked the second party instead of the first.
    void downAndReturnPickTheRowHeard()
    {
        field()->setAccessibleName(QStringLiteral("Customer"));
        showActive();
        AccessibilityRecorder recorder;
        QTest::keyClicks(field(), QStringLiteral("Kulkarni"));
        m_dropdown->setResults(2, labels({QStringLiteral("Kulkarni Traders · 98200 11111"),
                                          QStringLiteral("Priya Kulkarni")}));
        m_dropdown->setFooter(makeFooter(QStringLiteral("Add \"Kulkarni\" as a new customer")));
        m_dropdown->setShowResults(true);
        // Heard once the typing pauses, not before.
        QCoreApplication::processEvents();
        QCOMPARE(recorder.spoken(), QStringList());
        m_clock.advance(KeyboardSearchDropdown::kSettleMs);
        const QStringList appeared{QStringLiteral("shown: 2 results"),
                                   QStringLiteral("focus: Kulkarni Traders · 98200 11111")};
        QTRY_COMPARE(recorder.spoken(), appeared);
        QCOMPARE(m_dropdown->statusLine()->text(), QStringLiteral("2 results"));
        QVERIFY(m_dropdown->statusLine()->isVisible());

        recorder.clear();
        QTest::keyClick(field(), Qt::Key_Down);
        QCOMPARE(recorder.spoken(), QStringList{QStringLiteral("focus: Priya Kulkarni")});
        QAccessibleInterface *row = QAccessible::queryAccessibleInterface(m_dropdown->rowWidget(1));
        QCOMPARE(row->role(), QAccessible::ListItem);
        QVERIFY(row->state().selected && row->state().focused);
        QCOMPARE(row->text(QAccessible::Description), QStringLiteral("2 of 3"));
        QCOMPARE(row->parent()->role(), QAccessible::List);
        QCOMPARE(row->parent()->childCount(), 3);
        QCOMPARE(row->parent()->indexOfChild(row), 1);
        QVERIFY(!QAccessible::queryAccessibleInterface(m_dropdown->rowWidget(0))->state().selected);

        recorder.clear();
        QSignalSpy picked(m_dropdown, &KeyboardSearchDropdown::resultSelected);
        connect(m_dropdown, &KeyboardSearchDropdown::resultSelected, this, [this] {
            // As the pickers do: the field empties and the list goes.
            field()->clear();
            m_dropdown->setShowResults(false);
        });
        QTest::keyClick(field(), Qt::Key_Return);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.first().first().toInt(), 1);
        const QStringList pickedHeard{QStringLiteral("focus: Customer"), QStringLiteral("shown: Priya Kulkarni chosen.")};
        QTRY_COMPARE(recorder.spoken(), pickedHeard);
        QCOMPARE(m_dropdown->statusLine()->text(), QStringLiteral("Priya Kulkarni chosen."));
        QVERIFY2(recorder.suspects().isEmpty(), qPrintable(recorder.transcript()));

        // Typing again takes the confirmation away.
        QTest::keyClicks(field(), QStringLiteral("R"));
        QVERIFY(!m_dropdown->statusLine()->isVisible());
    }

    // What a search found is said on the line under the field and heard: a count, or the
    // caller's words for nothing found, followed by the row Return would pick where there is one.
    void searchOutcomeIsHeard_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("footer");
        QTest::addColumn<QString>("emptyText");
        QTest::addColumn<QStringList>("heard");
        const QString noCustomer = QStringLiteral("No customer named \"Kulkx\".");
        const QString noProduct = QStringLiteral("No product named \"Masala chai\". Add one in Products → Add product.");
        const QString addRow = QStringLiteral("Add \"Kulkx\" as a new customer");
        QTest::newRow("one result") << names(1) << QString() << QString()
                                    << QStringList{QStringLiteral("shown: 1 result"), QStringLiteral("focus: Customer 1")};
        QTest::newRow("three results and the add row")
            << names(3) << addRow << QString()
            << QStringList{QStringLiteral("shown: 3 results"), QStringLiteral("focus: Customer 1")};
        QTest::newRow("nothing, with the add row")
            << QStringList() << addRow << noCustomer
            << QStringList{QStringLiteral("shown: ") + noCustomer, QStringLiteral("focus: ") + addRow};
        QTest::newRow("nothing, no add row")
            << QStringList() << QString() << noProduct << QStringList{QStringLiteral("shown: ") + noProduct};
    }

    void searchOutcomeIsHeard()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, footer);
        QFETCH(QString, emptyText);
        QFETCH(QStringList, heard);
        showActive();
        AccessibilityRecorder recorder;
        m_dropdown->setResults(int(rows.size()), labels(rows));
        if (!footer.isEmpty())
            m_dropdown->setFooter(makeFooter(footer));
        m_dropdown->setEmptyText(emptyText);
        m_dropdown->setShowResults(true);
        QTRY_COMPARE(recorder.spoken(), heard);
        QVERIFY2(recorder.suspects().isEmpty(), qPrintable(recorder.transcript()));
        // What is heard is shown.
        QCOMPARE(m_dropdown->statusLine()->text(), heard.first().mid(7));
        QVERIFY(m_dropdown->statusLine()->isVisible());
        QCOMPARE(m_dropdown->isListShown(), !rows.isEmpty() || !footer.isEmpty());

        // The same rows handed in again are no news; a list put away is not heard again.
        recorder.clear();
        m_dropdown->setResults(int(rows.size()), labels(rows));
        QCoreApplication::processEvents();
        QCOMPARE(recorder.spoken(), QStringList());
    }

    // The footer's words follow the field while its row is kept across searches: a screen reader
    // that read the row before is told its words are new before the focus comes to it. Before, the
    // bill's customer search was heard 'Add "" as a new customer', as the row was first read.
    void footerIsHeardInItsNewWords()
    {
        showActive();
        auto *footer = static_cast<QLabel *>(makeFooter(QStringLiteral("Add \"\" as a new customer")));
        m_dropdown->setFooter(footer);
        m_dropdown->setEmptyText(QStringLiteral("No customer named \"Lata\"."));
        AccessibilityRecorder recorder;
        const QString words = QStringLiteral("Add \"Lata\" as a new customer");
        footer->setText(words);
        m_dropdown->setShowResults(true);
        QTRY_VERIFY(!recorder.focusMoves().isEmpty());
        qsizetype renamed = -1;
        qsizetype focused = -1;
        for (qsizetype i = 0; i < recorder.events().size(); ++i) {
            const HeardEvent &e = recorder.events().at(i);
            // The row's own event: the label sends one of its own as its text changes.
            if (e.name == words && e.type == QAccessible::NameChanged && e.role == QAccessible::ListItem && renamed < 0)
                renamed = i;
            if (e.name == words && e.type == QAccessible::Focus && focused < 0)
                focused = i;
        }
        QVERIFY2(renamed >= 0 && renamed < focused, qPrintable(recorder.transcript()));
    }

    // A search that runs on every key hides the list until it answers (the bill's customer
    // search): the same rows back are no news, while new ones are heard; the list cleared for good
    // hands the focus back to the field. Each key was heard as the field, then the row again.
    void listHiddenWhileSearchingSaysNothingTwice()
    {
        field()->setAccessibleName(QStringLiteral("Customer"));
        m_dropdown->setResults(1, labels({QStringLiteral("Priya Kulkarni")}));
        m_dropdown->setFooter(makeFooter());
        m_dropdown->setShowResults(true);
        showActive();
        AccessibilityRecorder recorder;
        QTRY_COMPARE(recorder.spoken().size(), 2);
        recorder.clear();
        for (const QString &typed : {QStringLiteral("K"), QStringLiteral("u"), QStringLiteral("l")}) {
            QTest::keyClicks(field(), typed);
            m_dropdown->setShowResults(false);
            QCoreApplication::processEvents();
            m_dropdown->setShowResults(true);
            QCoreApplication::processEvents();
        }
        QCOMPARE(recorder.spoken(), QStringList());
        QVERIFY(m_dropdown->statusLine()->isVisible());

        m_dropdown->setShowResults(false);
        m_dropdown->setResults(2, labels({QStringLiteral("Kulkarni Traders"), QStringLiteral("Priya Kulkarni")}));
        m_dropdown->setShowResults(true);
        m_clock.advance(KeyboardSearchDropdown::kSettleMs);
        const QStringList found{QStringLiteral("shown: 2 results"), QStringLiteral("focus: Kulkarni Traders")};
        QTRY_COMPARE(recorder.spoken(), found);

        recorder.clear();
        field()->clear();
        m_dropdown->setResults(0, {});
        m_dropdown->setShowResults(false);
        QTRY_COMPARE(recorder.spoken(), QStringList{QStringLiteral("focus: Customer")});
        QVERIFY(!m_dropdown->statusLine()->isVisible());
        QVERIFY2(recorder.suspects().isEmpty(), qPrintable(recorder.transcript()));
    }

    // Tab picks the highlighted row and moves on: the pick is heard after the field the focus
    // lands on, as the last word on it.
    void tabPickIsHeardAfterTheFocusMoves()
    {
        m_after->setAccessibleName(QStringLiteral("Amount"));
        m_dropdown->setResults(2, labels(names(2)));
        m_dropdown->setPickedText(QStringLiteral("Added %1."));
        m_dropdown->setShowResults(true);
        showActive();
        QTRY_VERIFY(m_dropdown->statusLine()->isVisible());
        connect(m_dropdown, &KeyboardSearchDropdown::resultSelected, this, [this] {
            // As the product searches do: the field empties, and with it the results.
            field()->clear();
            m_dropdown->setResults(0, {});
        });
        AccessibilityRecorder recorder;
        QTest::keyClick(field(), Qt::Key_Down);
        QTest::keyClick(field(), Qt::Key_Tab);
        const QStringList heard{QStringLiteral("focus: Customer 2"), QStringLiteral("focus: Amount"),
                                QStringLiteral("shown: Added Customer 2.")};
        QTRY_COMPARE(recorder.spoken(), heard);
        QVERIFY2(recorder.suspects().isEmpty(), qPrintable(recorder.transcript()));
    }

    // A pick that moves the focus itself (the add row opening its form) is where Tab lands: the
    // Tab went on from there, past the form's first field.
    void tabStopsWhereThePickPutTheFocus_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier);
    }

    void tabStopsWhereThePickPutTheFocus()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        m_dropdown->setResults(1, labels(names(1)));
        m_dropdown->setFooter(makeFooter());
        m_dropdown->setShowResults(true);
        showActive();
        // As the pickers' add row does: its form takes the focus (here the field before).
        connect(m_dropdown, &KeyboardSearchDropdown::footerSelected, this, [this] { m_before->setFocus(); });
        QSignalSpy footer(m_dropdown, &KeyboardSearchDropdown::footerSelected);
        QTest::keyClick(field(), Qt::Key_Down);
        QTest::keyClick(field(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(footer.count(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), m_before);
    }

    void autoRepeatMovesReleasesIgnored()
    {
        m_dropdown->setResults(5, labels(names(5)));
        m_dropdown->setShowResults(true);
        showActive();
        sendKey(field(), QEvent::KeyPress, Qt::Key_Down, false);
        sendKey(field(), QEvent::KeyPress, Qt::Key_Down, true);
        sendKey(field(), QEvent::KeyPress, Qt::Key_Down, true);
        QCOMPARE(m_dropdown->highlightedRow(), 3);
        sendKey(field(), QEvent::KeyRelease, Qt::Key_Down, false);
        sendKey(field(), QEvent::KeyRelease, Qt::Key_Up, false);
        QCOMPARE(m_dropdown->highlightedRow(), 3);
    }

    // Every committing key picks, and the field and focus chain still act on it afterwards; a
    // Return goes no further than the field, where it would press a dialog's default button too.
    void commitKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("focusAfter");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << QStringLiteral("after");
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << QStringLiteral("before");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << QString();
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QString();
        QTest::newRow("Return with Ctrl") << int(Qt::Key_Return) << int(Qt::ControlModifier) << QString();
    }

    void commitKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, focusAfter);
        m_dropdown->setResults(3, labels(names(3)));
        m_dropdown->setShowResults(true);
        showActive();
        QSignalSpy picked(m_dropdown, &KeyboardSearchDropdown::resultSelected);
        QSignalSpy returned(field(), &QLineEdit::returnPressed);
        ReturnCounter beyond;
        m_window->installEventFilter(&beyond);
        QTest::keyClick(field(), Qt::Key_Down);
        QTest::keyClick(field(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        m_window->removeEventFilter(&beyond);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.first().first().toInt(), 1);
        if (focusAfter.isEmpty()) {
            QVERIFY(field()->hasFocus());
            QCOMPARE(returned.count(), 1);
            QCOMPARE(beyond.presses, 0);
        } else {
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        }
    }

    void clickHighlightsThenPicks()
    {
        m_dropdown->setResults(3, labels(names(3)));
        m_dropdown->setShowResults(true);
        showActive();
        int highlightedWhenPicked = -1;
        int pickedIndex = -1;
        connect(m_dropdown, &KeyboardSearchDropdown::resultSelected, this, [&](int index) {
            highlightedWhenPicked = m_dropdown->highlightedRow();
            pickedIndex = index;
            // Callers typically hand in new results right away, from inside the click.
            m_dropdown->setResults(1, labels(names(1)));
        });
        QWidget *row = m_dropdown->rowWidget(2);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        QCOMPARE(pickedIndex, 2);
        QCOMPARE(highlightedWhenPicked, 2);
        QVERIFY(field()->hasFocus());
        QCOMPARE(m_dropdown->rowCount(), 1);
    }

    // The highlighted row ends at the top of the list and of a scrolling form around it.
    void moveScrollsRowToTop()
    {
        m_window = std::make_unique<QWidget>();
        auto *outer = new QScrollArea(m_window.get());
        outer->setWidgetResizable(true);
        auto *windowLayout = new QVBoxLayout(m_window.get());
        windowLayout->setContentsMargins(0, 0, 0, 0);
        windowLayout->addWidget(outer);
        auto *form = new QWidget;
        auto *formLayout = new QVBoxLayout(form);
        formLayout->addSpacing(400);
        m_dropdown = new KeyboardSearchDropdown(*m_theme, m_clock, new QLineEdit, form);
        formLayout->addWidget(m_dropdown);
        formLayout->addSpacing(1000);
        outer->setWidget(form);
        m_dropdown->setMaxHeight(6 * kRowHeight);
        m_dropdown->setResults(20, labels(names(20)));
        m_dropdown->setShowResults(true);
        showActive();
        auto *list = m_dropdown->findChild<QScrollArea *>();
        QVERIFY(list);
        QCOMPARE(list->height(), 6 * kRowHeight);

        for (int i = 0; i < 5; ++i)
            QTest::keyClick(field(), Qt::Key_Down);
        QWidget *row = m_dropdown->rowWidget(5);
        QTRY_COMPARE(row->mapTo(list->viewport(), QPoint(0, 0)).y(), 0);
        QTRY_COMPARE(row->mapTo(outer->viewport(), QPoint(0, 0)).y(), 0);

        // The last row can only come as far as the list can scroll.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(field(), Qt::Key_Down);
        QTRY_COMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
        QCOMPARE(m_dropdown->rowWidget(19)->mapTo(list->viewport(), QPoint(0, 0)).y(), 5 * kRowHeight);
    }

    // Results handed in while the form shows, as a search answers: the rows show at their height
    // under the field, never fewer than five (a smaller cap included) unless fewer came.
    void resultsAfterShowAreVisible_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("maxHeight");
        QTest::addColumn<int>("visibleRows");
        QTest::newRow("one hit") << 1 << 240 << 1;
        QTest::newRow("three hits") << 3 << 240 << 3;
        QTest::newRow("many hits, cap of eight rows") << 20 << 8 * kRowHeight << 8;
        QTest::newRow("many hits, cap under five rows") << 20 << 2 * kRowHeight << 5;
    }

    void resultsAfterShowAreVisible()
    {
        QFETCH(int, count);
        QFETCH(int, maxHeight);
        QFETCH(int, visibleRows);
        m_dropdown->setMaxHeight(maxHeight);
        m_dropdown->setShowResults(true);
        showActive();
        QTest::keyClicks(field(), QStringLiteral("atta"));
        m_dropdown->setResults(count, labels(names(count)));
        QTRY_COMPARE(m_dropdown->visibleRowCount(), visibleRows);
        auto *list = m_dropdown->findChild<QScrollArea *>();
        QCOMPARE(list->height(), visibleRows * kRowHeight);
        for (int i = 0; i < visibleRows; ++i)
            QCOMPARE(m_dropdown->rowWidget(i)->height(), kRowHeight);
        // A click on a shown row picks it.
        QSignalSpy picked(m_dropdown, &KeyboardSearchDropdown::resultSelected);
        QTest::mouseClick(m_dropdown->rowWidget(visibleRows - 1), Qt::LeftButton);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.first().first().toInt(), visibleRows - 1);
    }

    void renderWithFooterHighlighted()
    {
        m_dropdown->setResults(3, labels({QStringLiteral("Ravi Traders"), QStringLiteral("Ravi Kumar"),
                                          QStringLiteral("Raviraj Stores")}));
        m_dropdown->setFooter(makeFooter());
        m_dropdown->setShowResults(true);
        showActive();
        QTest::keyClicks(field(), QStringLiteral("Ravi"));
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(field(), Qt::Key_Down);
        QCOMPARE(m_dropdown->highlightedRow(), 3);
        // The picture is taken once the highlight has faded in: primary at 8 % over the card.
        QWidget *footer = m_dropdown->rowWidget(3);
        const QColor card = m_theme->colors().surface;
        const QColor primary = m_theme->colors().primary;
        const auto blend = [](int under, int over) { return qRound(under + (over - under) * 0.08); };
        const QColor highlighted(blend(card.red(), primary.red()), blend(card.green(), primary.green()),
                                 blend(card.blue(), primary.blue()));
        const auto colorAt = [this](QWidget *row) {
            return m_window->grab().toImage().pixelColor(row->mapTo(m_window.get(), QPoint(4, kRowHeight / 2)));
        };
        const auto footerColor = [&] { return colorAt(footer); };
        QTRY_VERIFY2(std::abs(footerColor().red() - highlighted.red()) <= 1
                         && std::abs(footerColor().blue() - highlighted.blue()) <= 1,
                     qPrintable(footerColor().name()));
        QTRY_COMPARE(colorAt(m_dropdown->rowWidget(0)), card);
        saveRender(QStringLiteral("keyboard_search_dropdown.png"));
    }
};

TESSALY_TEST(KeyboardSearchDropdownTest)
#include "test_keyboard_search_dropdown.moc"
