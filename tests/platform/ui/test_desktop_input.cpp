#include "platform/ui/main_window.h"
#include "platform/ui/navigator.h"
#include "platform/ui/top_layer.h"
#include "platform/ui/window_placement.h"
#include "support/in_memory_preferences_store.h"
#include "support/manual_clock.h"
#include "support/test_main.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// A main window whose home holds a field that acts on Enter, a push button, a tool button, and a
// combo box and a spin box in a scroll area.
struct InputHome {
    ManualClock clock;
    MainWindow window{clock};
    QWidget *home = new QWidget;
    QLineEdit *field = new QLineEdit(home);
    QPushButton *button = new QPushButton(QStringLiteral("Complete Bill"), home);
    QToolButton *tool = new QToolButton(home);
    QScrollArea *scroll = new QScrollArea(home);
    QComboBox *combo = new QComboBox;
    QSpinBox *spin = new QSpinBox;
    int fieldReturns = 0;
    int buttonClicks = 0;
    int toolClicks = 0;

    InputHome()
    {
        auto *layout = new QVBoxLayout(home);
        layout->addWidget(field);
        layout->addWidget(button);
        layout->addWidget(tool);
        layout->addWidget(scroll);
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->addWidget(combo);
        column->addWidget(spin);
        column->addSpacing(2000);
        scroll->setWidgetResizable(true);
        scroll->setWidget(body);
        combo->addItems({QStringLiteral("Cash"), QStringLiteral("UPI"), QStringLiteral("Card")});
        spin->setRange(0, 10);
        spin->setValue(5);
        tool->setText(QStringLiteral("More"));
        QObject::connect(field, &QLineEdit::returnPressed, field, [this] { ++fieldReturns; });
        QObject::connect(button, &QPushButton::clicked, button, [this] { ++buttonClicks; });
        QObject::connect(tool, &QToolButton::clicked, tool, [this] { ++toolClicks; });
        window.navigator()->setHome(home);
        window.resize(800, 600);
        window.show();
    }

    bool activate()
    {
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

enum class Target { PushButton, ToolButton, Field };

void wheelOver(QWidget *widget)
{
    const QPointF pos = QRectF(widget->rect()).center();
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

QString placeText(const QRect &rect)
{
    return QStringLiteral("%1,%2,%3,%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

Q_DECLARE_METATYPE(Target)

class DesktopInputTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    // Enter on a focused button presses it, as Space does, without the button being a dialog's
    // default; a field that acts on Enter keeps its own meaning, and Enter with a modifier or held
    // down presses nothing.
    void enterPressesFocusedButton_data()
    {
        QTest::addColumn<Target>("target");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("buttonClicks");
        QTest::addColumn<int>("toolClicks");
        QTest::addColumn<int>("fieldReturns");
        QTest::addColumn<bool>("activeWindow");
        QTest::newRow("Return on a push button") << Target::PushButton << int(Qt::Key_Return)
                                                 << Qt::KeyboardModifiers() << 1 << 0 << 0 << true;
        QTest::newRow("keypad Enter on a push button") << Target::PushButton << int(Qt::Key_Enter)
                                                       << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1 << 0 << 0
                                                       << true;
        QTest::newRow("Return on a tool button") << Target::ToolButton << int(Qt::Key_Return)
                                                 << Qt::KeyboardModifiers() << 0 << 1 << 0 << true;
        QTest::newRow("Ctrl+Return presses nothing") << Target::PushButton << int(Qt::Key_Return)
                                                     << Qt::KeyboardModifiers(Qt::ControlModifier) << 0 << 0 << 0
                                                     << true;
        QTest::newRow("Return in a field is the field's") << Target::Field << int(Qt::Key_Return)
                                                          << Qt::KeyboardModifiers() << 0 << 0 << 1 << true;
        // Keys reach a window no window manager activated; Space pressed its button, Enter did not.
        QTest::newRow("Return in a window not activated") << Target::PushButton << int(Qt::Key_Return)
                                                          << Qt::KeyboardModifiers() << 1 << 0 << 0 << false;
    }
    void enterPressesFocusedButton()
    {
        QFETCH(Target, target);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, activeWindow);
        InputHome h;
        if (activeWindow)
            QVERIFY(h.activate());
        QWidget *focus = target == Target::PushButton ? static_cast<QWidget *>(h.button)
                         : target == Target::ToolButton ? static_cast<QWidget *>(h.tool)
                                                         : static_cast<QWidget *>(h.field);
        focus->setFocus(Qt::TabFocusReason);
        if (activeWindow)
            QTRY_COMPARE(QApplication::focusWidget(), focus);
        else {
            QCOMPARE(h.window.focusWidget(), focus);
            QVERIFY(!focus->hasFocus());
        }
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        QTEST(h.buttonClicks, "buttonClicks");
        QTEST(h.toolClicks, "toolClicks");
        QTEST(h.fieldReturns, "fieldReturns");
    }

    // A button that keeps the focus under the offline barrier is not pressed by Enter: the
    // barrier's block comes first.
    void enterBeneathBarrierPressesNothing()
    {
        InputHome h;
        QVERIFY(h.activate());
        h.button->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), h.button);
        auto *barrier = new QWidget;
        h.window.navigator()->topLayer()->addWidget(barrier);
        barrier->show();
        QTest::keyClick(h.button, Qt::Key_Return);
        QCOMPARE(h.buttonClicks, 0);
        barrier->hide();
        QTest::keyClick(h.button, Qt::Key_Return);
        QCOMPARE(h.buttonClicks, 1);
    }

    // A wheel turned over a combo box or spin box that does not have the focus (the user scrolls
    // the form past it) changes nothing, nor takes the focus; a focused one still takes it.
    void wheelChangesOnlyFocusedBoxes_data()
    {
        QTest::addColumn<bool>("combo");
        QTest::addColumn<bool>("focused");
        QTest::newRow("unfocused combo box") << true << false;
        QTest::newRow("focused combo box") << true << true;
        QTest::newRow("unfocused spin box") << false << false;
        QTest::newRow("focused spin box") << false << true;
    }
    void wheelChangesOnlyFocusedBoxes()
    {
        QFETCH(bool, combo);
        QFETCH(bool, focused);
        InputHome h;
        QVERIFY(h.activate());
        QWidget *box = combo ? static_cast<QWidget *>(h.combo) : static_cast<QWidget *>(h.spin);
        QVERIFY((box->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus);
        (focused ? box : static_cast<QWidget *>(h.field))->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(box->hasFocus() == focused);
        wheelOver(box);
        const bool changed = combo ? h.combo->currentIndex() != 0 : h.spin->value() != 5;
        QCOMPARE(changed, focused);
        QCOMPARE(box->hasFocus(), focused);
    }

    // A control given the focus by the keyboard or by the program is scrolled into view in the
    // scroll area around it (a bill's discount field under the fold); a mouse click scrolls
    // nothing, as the control is where the user clicked.
    void focusedControlScrollsIntoView_data()
    {
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("Tab") << Qt::TabFocusReason << true;
        QTest::newRow("set by the program") << Qt::OtherFocusReason << true;
        QTest::newRow("mouse") << Qt::MouseFocusReason << false;
    }
    void focusedControlScrollsIntoView()
    {
        QFETCH(Qt::FocusReason, reason);
        QFETCH(bool, scrolls);
        InputHome h;
        QVERIFY(h.activate());
        auto *below = new QLineEdit;
        h.scroll->widget()->layout()->addWidget(below);
        below->show();
        QTRY_VERIFY(below->y() > h.scroll->viewport()->height());
        QCOMPARE(h.scroll->verticalScrollBar()->value(), 0);
        below->setFocus(reason);
        QTRY_VERIFY(below->hasFocus());
        QCoreApplication::processEvents();
        const QRect shown(below->mapTo(h.scroll->viewport(), QPoint()), below->size());
        QCOMPARE(h.scroll->viewport()->rect().contains(shown), scrolls);
    }

    // A scroll area is no Tab stop: Tab goes from the control before it straight to the first
    // control inside, and back, never to the area itself, which has no name and shows no focus.
    void scrollAreaIsNoTabStop()
    {
        InputHome h;
        QVERIFY(h.activate());
        QCOMPARE(h.scroll->focusPolicy(), Qt::NoFocus);
        h.tool->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(h.tool->hasFocus());
        QTest::keyClick(h.tool, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), h.combo);
        QTest::keyClick(h.combo, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), h.tool);
    }

    // The first window fits the screen's available area with its frame: on a 1366×768 screen
    // with a task bar, the bottom edge of a 1280×800 window would be off-screen. A remembered
    // place is kept while it still fits, and dropped when its screen is gone or smaller.
    void firstGeometryFitsTheScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("saved"); // invalid: nothing remembered
        QTest::addColumn<QRect>("expected");
        const QRect laptop(0, 0, 1366, 728);
        QTest::newRow("1366x768 with a task bar") << laptop << QRect() << QRect(43, 32, 1280, 688);
        QTest::newRow("a large screen centres the preferred size")
            << QRect(0, 0, 1920, 1040) << QRect() << QRect(320, 132, 1280, 800);
        QTest::newRow("800x700 shrinks both ways") << QRect(0, 0, 800, 700) << QRect()
                                                   << QRect(8, 32, 784, 660);
        QTest::newRow("a remembered place that fits is kept")
            << laptop << (QRect(100, 60, 900, 600)) << QRect(100, 60, 900, 600);
        QTest::newRow("a place on a screen that is gone is dropped")
            << laptop << (QRect(2000, 60, 900, 600)) << QRect(43, 32, 1280, 688);
        QTest::newRow("a place taller than the screen is dropped")
            << laptop << (QRect(10, 40, 1280, 800)) << QRect(43, 32, 1280, 688);
    }
    void firstGeometryFitsTheScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, saved);
        const QRect placed = WindowPlacement::fitted(available, MainWindow::preferredSize,
                                                     saved.isValid() ? std::optional(saved) : std::nullopt);
        QTEST(placed, "expected");
        QVERIFY(available.contains(placed.marginsAdded(WindowPlacement::frameAllowance)));
    }

    // Closing the window remembers its size, position and maximised state; the next window
    // opens there. Nothing remembered: it opens inside the screen's available area.
    void placementSurvivesRestart()
    {
        InMemoryPreferencesStore preferences;
        ManualClock clock;
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect place(available.x() + 40, available.y() + 60, 400, 300);
        {
            MainWindow window(clock);
            auto *placement = new WindowPlacement(window, preferences, MainWindow::preferredSize);
            placement->restore();
            QVERIFY(available.contains(window.geometry().marginsAdded(WindowPlacement::frameAllowance)));
            window.show();
            window.setGeometry(place);
            QTRY_COMPARE(window.geometry(), place);
            window.close();
        }
        QCOMPARE(preferences.values.value(QStringLiteral("window.geometry")), placeText(place));
        QCOMPARE(preferences.values.value(QStringLiteral("window.maximized")), QStringLiteral("0"));

        preferences.values.insert(QStringLiteral("window.maximized"), QStringLiteral("1"));
        MainWindow window(clock);
        (new WindowPlacement(window, preferences, MainWindow::preferredSize))->restore();
        QCOMPARE(window.geometry(), place);
        QVERIFY(window.windowState().testFlag(Qt::WindowMaximized));
    }
};

TESSALY_TEST(DesktopInputTest)

#include "test_desktop_input.moc"
