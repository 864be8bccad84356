#include "platform/ui/breakpoints.h"
#include "platform/ui/main_window.h"
#include "platform/ui/navigator.h"
#include "platform/ui/route_layer.h"
#include "platform/ui/scope_lookup.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/snack_bar_style.h"
#include "platform/ui/top_layer.h"
#include "support/accessibility_recorder.h"
#include "support/focus_trail.h"
#include "support/manual_clock.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

namespace {

using Outcome = std::shared_ptr<TaskOutcome<Navigator::Result>>;

// A widget that asks for a fixed size and counts the input it receives.
class Probe : public QWidget {
public:
    explicit Probe(QSize hint = QSize(320, 200), QWidget *parent = nullptr)
        : QWidget(parent)
        , m_hint(hint)
    {
    }

    QSize sizeHint() const override { return m_hint; }

    int keys = 0;
    int presses = 0;
    int wheels = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        ++keys;
        QWidget::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        QWidget::mousePressEvent(event);
    }
    void wheelEvent(QWheelEvent *event) override
    {
        ++wheels;
        QWidget::wheelEvent(event);
    }

private:
    QSize m_hint;
};

// A main window on a manual clock whose home holds a field, a button and a probe.
struct Harness {
    ManualClock clock;
    MainWindow window{clock};
    Navigator *navigator = window.navigator();
    QWidget *home = new QWidget;
    QLineEdit *homeField = new QLineEdit(home);
    QPushButton *homeButton = new QPushButton(QStringLiteral("Home action"), home);
    Probe *homeProbe = new Probe(QSize(100, 100), home);
    int homeClicks = 0;

    Harness()
    {
        auto *layout = new QVBoxLayout(home);
        layout->addWidget(homeField);
        layout->addWidget(homeButton);
        layout->addWidget(homeProbe);
        QObject::connect(homeButton, &QPushButton::clicked, homeButton, [this] { ++homeClicks; });
        navigator->setHome(home);
        window.resize(1000, 800);
        window.show();
    }

    bool activate()
    {
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

// Content that makes its controls as it is first shown, when it can find its scopes.
class MadeWhenShown : public QWidget {
public:
    QLineEdit *field = nullptr;

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        if (field)
            return;
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("New delivery challan"), this));
        field = new QLineEdit(this);
        field->setAccessibleName(QStringLiteral("Challan number"));
        layout->addWidget(field);
    }
};

RouteLayer *layerOf(const QWidget *content)
{
    return RouteLayer::containing(content);
}

// The card or sheet that carries a modal route's content.
QWidget *surfaceOf(const QWidget *content)
{
    return content->parentWidget();
}

// Delivers what is queued, resumed coroutines and deferred deletions included.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void sendMouse(QWidget *widget, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Presses on widget at from, moves by dy and releases there.
void dragVertically(QWidget *widget, QPoint from, int dy)
{
    const QPoint globalFrom = widget->mapToGlobal(from);
    const QPoint globalTo = globalFrom + QPoint(0, dy);
    const QPoint to = from + QPoint(0, dy);
    sendMouse(widget, QEvent::MouseButtonPress, from, globalFrom, Qt::LeftButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, to, globalTo, Qt::NoButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, to, globalTo, Qt::LeftButton, Qt::NoButton);
}

void sendWheel(QWidget *widget)
{
    const QPointF pos = QRectF(widget->rect()).center();
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

bool closedWithoutValue(const Outcome &outcome)
{
    return outcome->finished && !outcome->failed() && outcome->value.has_value() && !outcome->value->has_value();
}

enum class Kind { Dialog, Sheet, Drawer, Page };

QCoro::Task<Navigator::Result> openRoute(Navigator *navigator, Kind kind, QWidget *content, bool dismissible = true)
{
    switch (kind) {
    case Kind::Dialog:
        return navigator->showAppDialog(content, {.barrierDismissible = dismissible});
    case Kind::Sheet:
        return navigator->showAppBottomSheet(content, {.initialFraction = 0.5, .dismissible = dismissible});
    case Kind::Drawer:
        return navigator->openDrawer(content);
    case Kind::Page:
        break;
    }
    return navigator->push(content);
}

// Counts the events of one type that reach a widget.
class EventCounter : public QObject {
public:
    EventCounter(QObject *watched, QEvent::Type type)
        : m_type(type)
    {
        watched->installEventFilter(this);
    }

    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == m_type ? 1 : 0;
        return false;
    }

private:
    QEvent::Type m_type;
};

// A scope as the sign-in and store scopes are: a wrapper widget around one child, found by type.
class TestScope : public QWidget {
    Q_OBJECT
public:
    explicit TestScope(QWidget *child)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(child);
    }
};

// What covers the home: a modal route, or the top layer's barrier.
enum class Cover { Dialog, Sheet, Drawer, Barrier };

// The window's "New bill": an action added to the window, or a QShortcut on it.
void addWindowShortcut(QMainWindow *window, bool asAction, int *fired)
{
    const QKeySequence keys(Qt::CTRL | Qt::Key_N);
    if (asAction) {
        auto *action = new QAction(QStringLiteral("New bill"), window);
        action->setShortcut(keys);
        window->addAction(action);
        QObject::connect(action, &QAction::triggered, window, [fired] { ++*fired; });
    } else {
        auto *shortcut = new QShortcut(keys, window);
        QObject::connect(shortcut, &QShortcut::activated, window, [fired] { ++*fired; });
    }
}

// A point on the scrim, clear of the route's surface.
QPoint scrimPoint(Kind kind, const QWidget *layer)
{
    return kind == Kind::Drawer ? QPoint(layer->width() - 5, 5) : QPoint(5, 5);
}

// Awaits a dialog that leaves the focus to its waiter, then puts it on next (when given).
QCoro::Task<> focusOnceClosed(Navigator *navigator, QWidget *content, QPointer<QWidget> next,
                              std::shared_ptr<TaskOutcome<void>> done)
{
    const DialogOptions options{.returnsFocus = false};
    co_await navigator->showAppDialog(content, options);
    if (next)
        next->setFocus(Qt::OtherFocusReason);
    done->finished = true;
}

QColor pixelAt(QWidget *widget, QPoint point)
{
    return widget->grab().toImage().pixelColor(point);
}

} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Cover)

class UiTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    // A result handed to a page's pop must reach the coroutine awaiting push(), and closing
    // from the page's own button must not destroy the button under its own click handler.
    void pushedPageResultReachesAwaiter()
    {
        Harness h;
        auto *page = new QWidget;
        auto *done = new QPushButton(QStringLiteral("Done"), page);
        connect(done, &QPushButton::clicked, done, [done] { Navigator::popRoute(done, 42); });
        QPointer<QWidget> pagePointer(page);

        Outcome outcome = startTask(h.navigator->push(page));
        QCOMPARE(h.navigator->routeCount(), 2);
        QCOMPARE(h.navigator->topContent(), page);
        QVERIFY(page->isVisible());
        QVERIFY(!h.home->isVisible()); // a page hides what lies beneath it

        QTest::mouseClick(done, Qt::LeftButton);
        // The awaiter resumes from the event loop, not inside the click.
        QVERIFY(!outcome->finished);
        QCOMPARE(h.navigator->routeCount(), 1);
        QVERIFY(!page->isVisible());

        QTRY_VERIFY(outcome->finished);
        QVERIFY(!outcome->failed());
        QVERIFY(outcome->value->has_value());
        QCOMPARE((*outcome->value)->toInt(), 42);
        QVERIFY(h.home->isVisible());
        QTRY_VERIFY(pagePointer.isNull());
    }

    // A dialog opened over a page sits above it, centred, with the page still drawn beneath and
    // the home hidden under the page; closing it leaves the page on top and still awaited.
    void dialogAbovePage()
    {
        Harness h;
        auto *page = new Probe;
        Outcome pageOutcome = startTask(h.navigator->push(page));
        auto *content = new Probe(QSize(360, 180));
        Outcome dialogOutcome = startTask(h.navigator->showAppDialog(content));

        QCOMPARE(h.navigator->routeCount(), 3);
        QCOMPARE(h.navigator->topContent(), content);
        QVERIFY(page->isVisible());
        QVERIFY(!h.home->isVisible());
        const QRect card = surfaceOf(content)->geometry();
        QCOMPARE(card.size(), QSize(360, 180));
        QVERIFY(qAbs(card.center().x() - h.navigator->rect().center().x()) <= 1);
        QVERIFY(qAbs(card.center().y() - h.navigator->rect().center().y()) <= 1);
        QCOMPARE(h.navigator->childAt(h.navigator->rect().center()), content);

        QVERIFY(h.navigator->pop(QStringLiteral("ok")));
        QTRY_VERIFY(dialogOutcome->finished);
        QCOMPARE((*dialogOutcome->value)->toString(), QStringLiteral("ok"));
        QCOMPARE(h.navigator->topContent(), page);
        settle();
        QVERIFY(!pageOutcome->finished);
    }

    // A dialog is as wide as its content asks, never narrower than the minimum and never
    // wider or taller than the window's insets allow.
    void dialogSizeFollowsContent_data()
    {
        QTest::addColumn<QSize>("hint");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("content size") << QSize(400, 200) << QSize(400, 200);
        QTest::newRow("narrow content gets the minimum width") << QSize(120, 90) << QSize(280, 90);
        QTest::newRow("huge content is held inside the insets") << QSize(3000, 3000) << QSize(1000 - 80, 800 - 48);
    }
    void dialogSizeFollowsContent()
    {
        QFETCH(QSize, hint);
        QFETCH(QSize, expected);
        Harness h;
        QCOMPARE(h.navigator->size(), QSize(1000, 800));
        auto *content = new Probe(hint);
        Outcome outcome = startTask(h.navigator->showAppDialog(content));
        QCOMPARE(surfaceOf(content)->size(), expected);
    }

    // A dialog that shows an error line grows to show it, and stays centred.
    void dialogFollowsContentSizeChanges()
    {
        Harness h;
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        auto *body = new Probe(QSize(300, 100));
        auto *error = new Probe(QSize(300, 60));
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(body);
        layout->addWidget(error);
        error->hide();
        Outcome outcome = startTask(h.navigator->showAppDialog(content));
        QWidget *card = surfaceOf(content);
        QCOMPARE(card->height(), 100);
        error->show();
        QTRY_COMPARE(card->height(), 160);
        QVERIFY(qAbs(card->geometry().center().y() - h.navigator->rect().center().y()) <= 1);
    }

    // Only a dismissible route closes on a scrim click, and then with no value.
    void scrimClick_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("dismissible");
        QTest::newRow("dismissible dialog closes") << Kind::Dialog << true;
        QTest::newRow("non-dismissible dialog stays") << Kind::Dialog << false;
        QTest::newRow("sheet closes") << Kind::Sheet << true;
        QTest::newRow("non-dismissible sheet stays") << Kind::Sheet << false;
        QTest::newRow("drawer closes") << Kind::Drawer << true;
    }
    void scrimClick()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, dismissible);
        Harness h;
        auto *content = new Probe;
        Outcome outcome = startTask(openRoute(h.navigator, kind, content, dismissible));
        RouteLayer *layer = layerOf(content);

        // A click on the surface never dismisses.
        QTest::mouseClick(surfaceOf(content), Qt::LeftButton, {}, QPoint(2, surfaceOf(content)->height() - 2));
        settle();
        QVERIFY(!outcome->finished);

        QTest::mouseClick(layer, Qt::LeftButton, {}, scrimPoint(kind, layer));
        settle();
        if (dismissible) {
            QVERIFY(closedWithoutValue(outcome));
            QCOMPARE(h.navigator->routeCount(), 1);
        } else {
            QVERIFY(!outcome->finished);
            QCOMPARE(h.navigator->topContent(), content);
        }
    }

    // Escape closes the top route only when it is dismissible: never a page, never a dialog
    // marked busy after it opened.
    void escape_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("dismissible");
        QTest::addColumn<bool>("busyAfterOpening");
        QTest::addColumn<bool>("closes");
        QTest::newRow("dismissible dialog") << Kind::Dialog << true << false << true;
        QTest::newRow("non-dismissible dialog") << Kind::Dialog << false << false << false;
        QTest::newRow("dialog made busy") << Kind::Dialog << true << true << false;
        QTest::newRow("sheet") << Kind::Sheet << true << false << true;
        QTest::newRow("drawer") << Kind::Drawer << true << false << true;
        QTest::newRow("page") << Kind::Page << true << false << false;
    }
    void escape()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, dismissible);
        QFETCH(bool, busyAfterOpening);
        QFETCH(bool, closes);
        Harness h;
        QVERIFY(h.activate());
        h.homeField->setFocus();
        auto *content = new QWidget;
        auto *field = new QLineEdit(content);
        Outcome outcome = startTask(openRoute(h.navigator, kind, content, dismissible));
        if (busyAfterOpening)
            Navigator::setRouteDismissible(field, false);

        // The new route takes the keyboard from the field beneath.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && layerOf(focus) == layerOf(content));
        QTest::keyClick(focus, Qt::Key_Escape);
        settle();
        QCOMPARE(closedWithoutValue(outcome), closes);
        QCOMPARE(h.navigator->routeCount(), closes ? 1 : 2);
        if (closes) {
            QCOMPARE(QApplication::focusWidget(), h.homeField); // the focus returns where it was
            return;
        }
        // Nor does Escape from a field inside the route, which leaves the key to the route.
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Escape);
        settle();
        QVERIFY(!outcome->finished);
    }

    // While a modal route is on top, keys, clicks and wheel turns aimed beneath it are dropped,
    // even at a field that still has the focus; once it closes they arrive again.
    void modalRouteBlocksInputBeneath_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("dialog") << Kind::Dialog;
        QTest::newRow("sheet") << Kind::Sheet;
        QTest::newRow("drawer") << Kind::Drawer;
    }
    void modalRouteBlocksInputBeneath()
    {
        QFETCH(Kind, kind);
        Harness h;
        QVERIFY(h.activate());
        auto *content = new Probe;
        Outcome outcome = startTask(openRoute(h.navigator, kind, content));
        h.homeField->setFocus(); // even if something hands the focus back beneath
        QTest::keyClicks(h.homeField, QStringLiteral("abc"));
        QTest::mouseClick(h.homeButton, Qt::LeftButton);
        QTest::mouseClick(h.homeProbe, Qt::LeftButton);
        sendWheel(h.homeProbe);
        QCOMPARE(h.homeField->text(), QString());
        QCOMPARE(h.homeClicks, 0);
        QCOMPARE(h.homeProbe->presses, 0);
        QCOMPARE(h.homeProbe->wheels, 0);

        // The route itself still takes input.
        QTest::mouseClick(content, Qt::LeftButton);
        sendWheel(content);
        QCOMPARE(content->presses, 1);
        QCOMPARE(content->wheels, 1);

        QVERIFY(h.navigator->pop());
        QTest::keyClicks(h.homeField, QStringLiteral("abc"));
        QTest::mouseClick(h.homeButton, Qt::LeftButton);
        sendWheel(h.homeProbe);
        QCOMPARE(h.homeField->text(), QStringLiteral("abc"));
        QCOMPARE(h.homeClicks, 1);
        QCOMPARE(h.homeProbe->wheels, 1);
    }

    // A shortcut of the page beneath a modal route does not fire; it does again once the route
    // has closed.
    void shortcutsBeneathModalRouteDoNotFire()
    {
        Harness h;
        QVERIFY(h.activate());
        int fired = 0;
        auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), h.home);
        connect(shortcut, &QShortcut::activated, h.home, [&] { ++fired; });
        h.homeField->setFocus();
        QTest::keyClick(h.homeField, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(fired, 1);

        auto *content = new QLineEdit;
        Outcome outcome = startTask(h.navigator->showAppDialog(content));
        content->setFocus();
        QTest::keyClick(content, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(fired, 1);

        QVERIFY(h.navigator->pop());
        QTRY_COMPARE(QApplication::focusWidget(), h.homeField);
        QTest::keyClick(h.homeField, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(fired, 2);
    }

    // Tab past the last field of a dialog wraps to its first field instead of leaving the
    // focus on the page beneath, where keys would be lost; Backtab wraps the other way. On the
    // way the focus touches nothing beneath: a screen reader, which names the last control that
    // took the focus, names the one reached, not the page's button.
    void tabStaysInsideDialog()
    {
        Harness h;
        QVERIFY(h.activate());
        auto *content = new QWidget;
        auto *first = new QLineEdit(content);
        auto *last = new QLineEdit(content);
        auto *layout = new QVBoxLayout(content);
        layout->addWidget(first);
        layout->addWidget(last);
        Outcome outcome = startTask(h.navigator->showAppDialog(content));

        last->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), last);
        const FocusTrail trail;
        QTest::keyClick(last, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), last);
        QCOMPARE(trail.widgets(), (QList<QPointer<QWidget>>{first, last}));
    }

    // A route opens with the keyboard on a control a screen reader names, so Return works at
    // once: the first field (past a page's Back button), else the default answer of a
    // confirmation, else the first button. Return in the field presses the default button.
    void firstFocus_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("controls"); // "button", "default", "field"; in order
        QTest::addColumn<int>("focused");          // the index of the control that has the focus
        QTest::newRow("form") << Kind::Dialog << QStringList{"button", "field", "field", "default"} << 1;
        QTest::newRow("confirmation") << Kind::Dialog << QStringList{"button", "default"} << 1;
        QTest::newRow("buttons") << Kind::Dialog << QStringList{"button", "button"} << 0;
        QTest::newRow("sheet") << Kind::Sheet << QStringList{"button", "field"} << 1;
        QTest::newRow("page") << Kind::Page << QStringList{"button", "field", "button"} << 1;
    }
    void firstFocus()
    {
        QFETCH(Kind, kind);
        QFETCH(QStringList, controls);
        QFETCH(int, focused);
        Harness h;
        QVERIFY(h.activate());
        h.homeButton->setFocus();
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        layout->addWidget(new QLabel(QStringLiteral("Save a walk-in bill with ₹80.00 due?"), content));
        QList<QWidget *> made;
        int answers = 0;
        for (const QString &control : std::as_const(controls)) {
            QWidget *widget = nullptr;
            if (control == QLatin1String("field")) {
                widget = new QLineEdit(content);
            } else {
                auto *button = new QPushButton(QStringLiteral("Answer %1").arg(made.size()), content);
                button->setDefault(control == QLatin1String("default"));
                if (button->isDefault())
                    connect(button, &QPushButton::clicked, button, [&answers] { ++answers; });
                widget = button;
            }
            layout->addWidget(widget);
            made.append(widget);
        }
        const FocusTrail trail;
        Outcome outcome = startTask(openRoute(h.navigator, kind, content));
        // Buttons alone may yet be joined by fields made as the content is first shown.
        QTRY_COMPARE(QApplication::focusWidget(), made.at(focused));
        // Nothing nameless took the focus on the way (the route's layer).
        QCOMPARE(trail.widgets(), QList<QPointer<QWidget>>{made.at(focused)});
        QTest::keyClick(made.at(focused), Qt::Key_Return);
        QCOMPARE(answers, controls.contains(QStringLiteral("default")) ? 1 : 0);
        QVERIFY(h.navigator->pop());
        QTRY_COMPARE(QApplication::focusWidget(), h.homeButton);
    }

    // Controls made as the content is first shown appear only once the event loop has run; the
    // first of them takes the focus then, not the nameless layer that held it meanwhile.
    void firstFocusWaitsForControlsMadeWhenShown_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("page") << Kind::Page;
        QTest::newRow("dialog") << Kind::Dialog;
    }
    void firstFocusWaitsForControlsMadeWhenShown()
    {
        QFETCH(Kind, kind);
        Harness h;
        QVERIFY(h.activate());
        h.homeButton->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), h.homeButton);
        AccessibilityRecorder heard;
        auto *content = new MadeWhenShown;
        Outcome outcome = startTask(openRoute(h.navigator, kind, content));
        QVERIFY(content->field);
        QTRY_COMPARE(QApplication::focusWidget(), content->field);
        // Heard once, on the field: neither the layer waiting for it nor the button beneath.
        QCOMPARE(heard.focusNames(), QStringList{QStringLiteral("Challan number")});
        QVERIFY(h.navigator->pop());
        QTRY_COMPARE(QApplication::focusWidget(), h.homeButton);
    }

    // Opening a route is heard once, on its first field; closing it (Escape, an answer, a page's
    // Back) once, on the control that had the focus before. Nothing beneath, nameless or hidden is
    // heard on the way: not the opener losing the focus, nor the field of the route that closes.
    void routeFocusIsHeardOnce_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("answered");
        QTest::newRow("dialog, Escape") << Kind::Dialog << false;
        QTest::newRow("dialog, answered") << Kind::Dialog << true;
        QTest::newRow("sheet, Escape") << Kind::Sheet << false;
        QTest::newRow("page, Escape") << Kind::Page << false;
        QTest::newRow("page, answered") << Kind::Page << true;
    }
    void routeFocusIsHeardOnce()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, answered);
        Harness h;
        QVERIFY(h.activate());
        h.homeButton->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), h.homeButton);
        AccessibilityRecorder heard;
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        auto *back = new QPushButton(QStringLiteral("Back"), content);
        back->setAccessibleName(QStringLiteral("Back"));
        connect(back, &QPushButton::clicked, content, [content] { Navigator::popRoute(content); });
        auto *field = new QLineEdit(content);
        field->setAccessibleName(QStringLiteral("Amount"));
        layout->addWidget(back);
        layout->addWidget(field);
        Outcome outcome = startTask(openRoute(h.navigator, kind, content));
        QTRY_COMPARE(QApplication::focusWidget(), field);
        settle();
        QCOMPARE(heard.focusNames(), QStringList{QStringLiteral("Amount")});
        QVERIFY2(heard.suspects().isEmpty(), qPrintable(heard.transcript()));

        heard.clear();
        if (answered)
            QVERIFY(Navigator::popRoute(field, QVariant(1)));
        else
            QTest::keyClick(field, Qt::Key_Escape);
        settle();
        QVERIFY(outcome->finished);
        QCOMPARE(QApplication::focusWidget(), h.homeButton);
        QCOMPARE(heard.focusNames(), QStringList{QStringLiteral("Home action")});
        QVERIFY2(heard.suspects().isEmpty(), qPrintable(heard.transcript()));
    }

    // The control that opened a dialog went while it was open (its row rebuilt, a button hidden):
    // closing gives the focus to the first control of the closest part that is still there, heard
    // once; with nothing left there, to the first control of the route beneath.
    void focusReturnsToWhatRemains_data()
    {
        QTest::addColumn<bool>("rowsLeft");
        QTest::newRow("the rows around it") << true;
        QTest::newRow("the route beneath") << false;
    }
    void focusReturnsToWhatRemains()
    {
        QFETCH(bool, rowsLeft);
        Harness h;
        auto *rows = new QWidget(h.home);
        auto *rowsLayout = new QVBoxLayout(rows);
        auto *convert = new QPushButton(QStringLiteral("Convert to bill, QT-1"), rows);
        auto *next = new QPushButton(QStringLiteral("Convert to bill, QT-2"), rows);
        rowsLayout->addWidget(convert);
        rowsLayout->addWidget(next);
        static_cast<QVBoxLayout *>(h.home->layout())->insertWidget(0, rows);
        h.homeField->setAccessibleName(QStringLiteral("Search"));
        QVERIFY(h.activate());
        convert->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), convert);
        auto *content = new QLineEdit;
        Outcome outcome = startTask(h.navigator->showAppDialog(content));
        QTRY_COMPARE(QApplication::focusWidget(), content);
        delete convert;
        if (!rowsLeft)
            next->hide();
        AccessibilityRecorder heard;
        QTest::keyClick(content, Qt::Key_Escape);
        settle();
        QWidget *expected = rowsLeft ? static_cast<QWidget *>(next) : h.homeField;
        QTRY_COMPARE(QApplication::focusWidget(), expected);
        settle();
        QCOMPARE(heard.focusNames(), QStringList{expected->accessibleName().isEmpty()
                                                      ? static_cast<QPushButton *>(expected)->text()
                                                      : expected->accessibleName()});
        QVERIFY2(heard.suspects().isEmpty(), qPrintable(heard.transcript()));
    }

    // A dialog that opened while nothing had the focus (the store's banner, shown on its own)
    // leaves it on the first control of the page beneath when it closes, not nowhere.
    void dialogOpenedWithoutFocusLeavesItOnThePage()
    {
        Harness h;
        h.homeField->setAccessibleName(QStringLiteral("Search"));
        QVERIFY(h.activate());
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        auto *banner = new QWidget;
        banner->setFocusPolicy(Qt::StrongFocus);
        banner->setAccessibleName(QStringLiteral("Banner"));
        banner->setMinimumSize(200, 200);
        Outcome outcome = startTask(h.navigator->showAppDialog(banner));
        QTRY_COMPARE(QApplication::focusWidget(), banner);
        AccessibilityRecorder heard;
        QTest::keyClick(banner, Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), h.homeField);
        settle();
        QCOMPARE(heard.focusNames(), QStringList{QStringLiteral("Search")});
    }

    // A dialog whose closing moves the screen on (the completed bill's) leaves the focus to the
    // one who awaits it, which is heard once where that one puts it; if it puts it nowhere, the
    // focus goes back to where it was.
    void waiterPlacesTheFocus_data()
    {
        QTest::addColumn<bool>("placed");
        QTest::newRow("placed by the waiter") << true;
        QTest::newRow("left to the navigator") << false;
    }
    void waiterPlacesTheFocus()
    {
        QFETCH(bool, placed);
        Harness h;
        h.homeField->setAccessibleName(QStringLiteral("Barcode"));
        QVERIFY(h.activate());
        h.homeButton->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), h.homeButton);
        auto *answer = new QPushButton(QStringLiteral("Close"));
        answer->setDefault(true);
        auto outcome = std::make_shared<TaskOutcome<void>>();
        (void)focusOnceClosed(h.navigator, answer, placed ? h.homeField : nullptr, outcome);
        QTRY_COMPARE(QApplication::focusWidget(), answer);
        AccessibilityRecorder heard;
        QTest::keyClick(answer, Qt::Key_Escape);
        QTRY_VERIFY(outcome->finished);
        settle();
        QCOMPARE(QApplication::focusWidget(), placed ? static_cast<QWidget *>(h.homeField) : h.homeButton);
        QCOMPARE(heard.focusNames(), QStringList{placed ? QStringLiteral("Barcode") : QStringLiteral("Home action")});
        QVERIFY2(heard.suspects().isEmpty(), qPrintable(heard.transcript()));
    }

    // Beneath a modal route a screen reader can neither press a button nor focus a field: they
    // read as disabled until the route closes.
    void modalRouteRefusesAccessibleActionsBeneath()
    {
        Harness h;
        QVERIFY(h.activate());
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(h.homeButton);
        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(h.homeField);
        auto *content = new QLineEdit;
        Outcome outcome = startTask(h.navigator->showAppDialog(content));
        QTRY_COMPARE(QApplication::focusWidget(), content);
        QVERIFY(button->state().disabled);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        field->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        settle();
        QCOMPARE(h.homeClicks, 0);
        QCOMPARE(QApplication::focusWidget(), content);

        QVERIFY(h.navigator->pop());
        QVERIFY(!button->state().disabled);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(h.homeClicks, 1);
    }

    // A modal route keeps the focus however something beneath asks for it (a list that finished
    // loading, a field focused by the program), and a screen reader meets it as a modal dialog
    // named by its title.
    void modalRouteKeepsFocusAndReadsAsDialog_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("dialog") << Kind::Dialog;
        QTest::newRow("sheet") << Kind::Sheet;
    }
    void modalRouteKeepsFocusAndReadsAsDialog()
    {
        QFETCH(Kind, kind);
        Harness h;
        QVERIFY(h.activate());
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        layout->addWidget(new QLabel(QStringLiteral("Select range"), content));
        auto *field = new QLineEdit(content);
        layout->addWidget(field);
        Outcome outcome = startTask(openRoute(h.navigator, kind, content));
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        h.homeField->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), field);
        h.homeButton->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), field);

        QAccessibleInterface *card = QAccessible::queryAccessibleInterface(surfaceOf(content));
        QVERIFY(card);
        QCOMPARE(card->role(), QAccessible::Dialog);
        QCOMPARE(card->text(QAccessible::Name), QStringLiteral("Select range"));
        QVERIFY(card->state().modal);
    }

    // The barrier of the top layer stays above a dialog opened after it and takes every input:
    // a focused field beneath keeps the focus but gets no keys, Escape closes nothing.
    void barrierBlocksEverythingBeneath()
    {
        Harness h;
        QVERIFY(h.activate());
        h.homeField->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), h.homeField);

        auto *barrier = new Probe;
        h.navigator->topLayer()->addWidget(barrier);
        QVERIFY(!h.navigator->topLayer()->isActive());
        barrier->show();
        QVERIFY(h.navigator->topLayer()->isActive());
        QVERIFY(barrier->isVisible());
        QCOMPARE(barrier->geometry(), h.navigator->rect());

        QTest::keyClicks(h.homeField, QStringLiteral("abc"));
        QCOMPARE(h.homeField->text(), QString());
        QVERIFY(h.homeField->hasFocus());
        QTest::mouseClick(h.homeButton, Qt::LeftButton);
        QCOMPARE(h.homeClicks, 0);

        auto *dialogContent = new QWidget;
        auto *dialogField = new QLineEdit(dialogContent);
        Outcome outcome = startTask(h.navigator->showAppDialog(dialogContent));
        QCOMPARE(h.navigator->childAt(h.navigator->rect().center()), barrier);
        dialogField->setFocus();
        QTest::keyClicks(dialogField, QStringLiteral("xyz"));
        QTest::keyClick(dialogField, Qt::Key_Escape);
        QTest::mouseClick(layerOf(dialogContent), Qt::LeftButton, {}, QPoint(5, 5));
        settle();
        QCOMPARE(dialogField->text(), QString());
        QVERIFY(!outcome->finished);

        // The barrier itself takes input.
        QTest::mouseClick(barrier, Qt::LeftButton);
        QCOMPARE(barrier->presses, 1);

        // A field on the barrier keeps the focus it takes, above the dialog's focus trap.
        auto *barrierField = new QLineEdit(barrier);
        barrierField->show();
        barrierField->setFocus();
        QCOMPARE(QApplication::focusWidget(), barrierField);
        QTest::keyClicks(barrierField, QStringLiteral("typed"));
        QCOMPARE(barrierField->text(), QStringLiteral("typed"));

        barrier->hide();
        QVERIFY(!h.navigator->topLayer()->isActive());
        QTest::keyClicks(dialogField, QStringLiteral("ok"));
        QCOMPARE(dialogField->text(), QStringLiteral("ok"));
    }

    // Signing out or switching stores closes everything above a route: every waiter resumes
    // with no value and every route widget is deleted.
    void clearingRoutes_data()
    {
        QTest::addColumn<bool>("keepPage");
        QTest::newRow("above the home") << false;
        QTest::newRow("above a page") << true;
    }
    void clearingRoutes()
    {
        QFETCH(bool, keepPage);
        Harness h;
        auto *page = new QWidget;
        auto *dialog = new QWidget;
        auto *sheet = new QWidget;
        QPointer<QWidget> pagePointer(page), dialogPointer(dialog), sheetPointer(sheet);
        Outcome pageOutcome = startTask(h.navigator->push(page));
        Outcome dialogOutcome = startTask(h.navigator->showAppDialog(dialog));
        Outcome sheetOutcome = startTask(h.navigator->showAppBottomSheet(sheet));

        h.navigator->clearRoutesAbove(keepPage ? page : h.home);
        QCOMPARE(h.navigator->routeCount(), keepPage ? 2 : 1);
        QVERIFY(!dialog->isVisible());
        QVERIFY(!sheet->isVisible());
        QTRY_VERIFY(dialogPointer.isNull() && sheetPointer.isNull());
        QVERIFY(closedWithoutValue(dialogOutcome));
        QVERIFY(closedWithoutValue(sheetOutcome));
        QCOMPARE(pagePointer.isNull(), !keepPage);
        QCOMPARE(closedWithoutValue(pageOutcome), !keepPage);
        QCOMPARE(h.navigator->topContent(), keepPage ? page : h.home);
    }

    // Closing a route in the middle hands it its value and closes the routes above it.
    void popRouteClosesRoutesAbove()
    {
        Harness h;
        auto *sheet = new QWidget;
        auto *dialog = new QWidget;
        Outcome sheetOutcome = startTask(h.navigator->showAppBottomSheet(sheet));
        Outcome dialogOutcome = startTask(h.navigator->showAppDialog(dialog));
        QVERIFY(Navigator::popRoute(sheet, true));
        QVERIFY(!Navigator::popRoute(sheet, true)); // already closed
        QTRY_VERIFY(sheetOutcome->finished && dialogOutcome->finished);
        QVERIFY(sheetOutcome->value->has_value());
        QCOMPARE((*sheetOutcome->value)->toBool(), true);
        QVERIFY(closedWithoutValue(dialogOutcome));
        QVERIFY(!Navigator::popRoute(h.homeField));  // the home never closes
        QVERIFY(!h.navigator->pop());
    }

    // Content deleted by its owner while open closes its route instead of leaving an empty scrim.
    void deletedContentClosesRoute()
    {
        Harness h;
        auto *content = new QWidget;
        Outcome outcome = startTask(h.navigator->showAppDialog(content));
        delete content;
        QCOMPARE(h.navigator->routeCount(), 1);
        QTRY_VERIFY(closedWithoutValue(outcome));
    }

    // A page pushed from a sheet hides it; popping the page shows the sheet and its scrim again.
    void pageOverSheet()
    {
        Harness h;
        auto *sheet = new Probe;
        auto *page = new Probe;
        Outcome sheetOutcome = startTask(h.navigator->showAppBottomSheet(sheet));
        Outcome pageOutcome = startTask(h.navigator->push(page));
        QVERIFY(!sheet->isVisible());
        QVERIFY(!h.home->isVisible());
        QTest::mouseClick(page, Qt::LeftButton);
        QCOMPARE(page->presses, 1);
        QVERIFY(h.navigator->pop());
        QVERIFY(sheet->isVisible());
        QVERIFY(h.home->isVisible());
        QTest::mouseClick(h.homeButton, Qt::LeftButton);
        QCOMPARE(h.homeClicks, 0);
    }

    void navigatorOfWalksParents()
    {
        Harness h;
        auto *content = new QWidget;
        auto *inner = new QWidget(content);
        Outcome outcome = startTask(h.navigator->showAppDialog(content));
        QCOMPARE(Navigator::of(inner), h.navigator);
        QCOMPARE(Navigator::of(h.homeField), h.navigator);
        QCOMPARE(Navigator::of(&h.window), h.navigator);
        QWidget orphan;
        QCOMPARE(Navigator::of(&orphan), nullptr);
        QVERIFY(!Navigator::popRoute(&orphan));
    }

    // The free functions find the navigator from any widget inside it; without one the content
    // is dropped and the caller is not left waiting.
    void freeFunctionsUseTheContextsNavigator()
    {
        Harness h;
        auto *content = new QWidget;
        Outcome outcome = startTask(showAppBottomSheet(h.homeButton, content, {.initialFraction = 0.85}));
        QCOMPARE(h.navigator->topContent(), content);
        Outcome dialogOutcome = startTask(showAppDialog(content, new QWidget));
        QCOMPARE(h.navigator->routeCount(), 3);

        QWidget orphan;
        auto *lost = new QWidget;
        QPointer<QWidget> lostPointer(lost);
        TaskOutcome<Navigator::Result> none = runTask(showAppDialog(&orphan, lost), 1000);
        QVERIFY(none.finished && none.value.has_value() && !none.value->has_value());
        QTRY_VERIFY(lostPointer.isNull());
        showSnackBar(&orphan, QStringLiteral("nowhere"));
        QVERIFY(h.navigator->snackBar()->isHidden());
    }

    // A sheet with an initial fraction opens at that share of the height, centred and no wider
    // than the sheet width.
    void sheetStartsAtInitialFraction_data()
    {
        QTest::addColumn<double>("initial");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("expectedWidth");
        QTest::newRow("ledger sheet on a wide window") << 0.85 << 0.95 << 1000 << 640;
        QTest::newRow("half on a narrow window") << 0.5 << 1.0 << 480 << 480;
        QTest::newRow("initial above the maximum is held to it") << 0.99 << 0.9 << 1000 << 640;
    }
    void sheetStartsAtInitialFraction()
    {
        QFETCH(double, initial);
        QFETCH(double, max);
        QFETCH(int, windowWidth);
        QFETCH(int, expectedWidth);
        Harness h;
        h.window.resize(windowWidth, 800);
        auto *content = new Probe(QSize(200, 100));
        Outcome outcome = startTask(h.navigator->showAppBottomSheet(content, {.initialFraction = initial, .maxFraction = max}));
        const QRect sheet = surfaceOf(content)->geometry();
        QCOMPARE(sheet.height(), qRound(qMin(initial, max) * 800));
        QCOMPARE(sheet.bottom(), 799);
        QCOMPARE(sheet.width(), expectedWidth);
        QCOMPARE(sheet.left(), (windowWidth - expectedWidth) / 2);

        // The share is kept when the window changes height.
        h.window.resize(windowWidth, 600);
        QTRY_COMPARE(surfaceOf(content)->height(), qRound(qMin(initial, max) * 600));
    }

    // Dragging moves a ledger-style sheet between its fractions: up to the maximum, down to where
    // it is left, and below the minimum it closes, or comes back when it may not close.
    void sheetDragsBetweenFractions_data()
    {
        QTest::addColumn<bool>("dismissible");
        QTest::newRow("dismissible") << true;
        QTest::newRow("busy") << false;
    }
    void sheetDragsBetweenFractions()
    {
        QFETCH(bool, dismissible);
        Harness h;
        auto *content = new Probe;
        Outcome outcome = startTask(h.navigator->showAppBottomSheet(
            content, {.initialFraction = 0.85, .maxFraction = 0.95, .dismissible = dismissible}));
        QWidget *sheet = surfaceOf(content);
        QCOMPARE(sheet->height(), 680);

        dragVertically(content, QPoint(10, 10), -300);
        QCOMPARE(sheet->height(), 760); // 0.95 of 800, not 0.85 + 300 px

        dragVertically(content, QPoint(10, 10), 360);
        QCOMPARE(sheet->height(), 400); // left where it was released
        settle();
        QVERIFY(!outcome->finished);

        dragVertically(content, QPoint(10, 10), 250); // 150 px: below a quarter of the height
        settle();
        if (dismissible) {
            QVERIFY(closedWithoutValue(outcome));
        } else {
            QVERIFY(!outcome->finished);
            QCOMPARE(sheet->height(), 200);
        }
    }

    // A sheet without an initial fraction is as tall as its content, up to its maximum, and
    // closes when dragged down by more than half its height.
    void contentSizedSheet_data()
    {
        QTest::addColumn<int>("contentHeight");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("expected");
        QTest::newRow("short content") << 300 << 1.0 << 300;
        QTest::newRow("may take the full height") << 2000 << 1.0 << 800;
        QTest::newRow("held to its maximum") << 2000 << 0.6 << 480;
    }
    void contentSizedSheet()
    {
        QFETCH(int, contentHeight);
        QFETCH(double, max);
        QFETCH(int, expected);
        Harness h;
        auto *content = new Probe(QSize(200, contentHeight));
        Outcome outcome = startTask(h.navigator->showAppBottomSheet(content, {.maxFraction = max}));
        QWidget *sheet = surfaceOf(content);
        QCOMPARE(sheet->height(), expected);
        QCOMPARE(sheet->geometry().bottom(), 799);

        dragVertically(content, QPoint(10, 10), expected / 2 - 10);
        settle();
        QVERIFY(!outcome->finished);
        QCOMPARE(sheet->geometry().bottom(), 799); // springs back

        dragVertically(content, QPoint(10, 10), expected / 2 + 10);
        settle();
        QVERIFY(closedWithoutValue(outcome));
    }

    // A transparent sheet leaves its background to the content: nothing but the scrim is
    // painted where the content draws nothing.
    void transparentSheetPaintsNoBackground()
    {
        Harness h;
        auto *content = new QWidget;
        content->setMinimumHeight(200);
        Outcome outcome = startTask(h.navigator->showAppBottomSheet(content, {.transparentBackground = true}));
        auto *opaque = new QWidget;
        opaque->setMinimumHeight(200);
        const QPoint inside = surfaceOf(content)->geometry().center();
        const QColor transparentSheet = pixelAt(h.navigator, inside);
        QVERIFY(h.navigator->pop());
        Outcome second = startTask(h.navigator->showAppBottomSheet(opaque));
        QCOMPARE(pixelAt(h.navigator, inside), QColor(Qt::white));
        QVERIFY(transparentSheet != QColor(Qt::white));
    }

    // The drawer stands at the left edge at full height, leaving a strip of scrim on narrow windows.
    void drawerAtLeftEdge_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("expectedWidth");
        QTest::newRow("wide") << 1000 << 304;
        QTest::newRow("narrow") << 300 << 244;
    }
    void drawerAtLeftEdge()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, expectedWidth);
        Harness h;
        h.window.resize(windowWidth, 800);
        auto *content = new QWidget;
        Outcome outcome = startTask(h.navigator->openDrawer(content));
        QCOMPARE(surfaceOf(content)->geometry(), QRect(0, 0, expectedWidth, 800));
    }

    // One bar at a time: a new message replaces the old one, whose timer no longer counts.
    void snackBarReplacesCurrent()
    {
        Harness h;
        showSnackBar(h.homeButton, QStringLiteral("First"), {.durationMs = 4000});
        SnackBar *bar = h.navigator->snackBar();
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->text(), QStringLiteral("First"));
        h.clock.advance(3000);
        showSnackBar(h.homeButton, QStringLiteral("Second"), {.durationMs = 4000});
        QCOMPARE(h.navigator->findChildren<SnackBar *>().size(), 1);
        QCOMPARE(bar->text(), QStringLiteral("Second"));
        QCOMPARE(bar->actionLabel(), QString());
        h.clock.advance(1500); // the first message's time is up
        QVERIFY(bar->isVisible());
        h.clock.advance(2499);
        QVERIFY(bar->isVisible());
        h.clock.advance(1);
        QVERIFY(!bar->isVisible());
    }

    // A message is read from the tree while it shows: the bar is a notification named by its
    // message, with its action inside. A Linux screen reader speaks a notification as it appears,
    // so a message that replaces another appears anew.
    void snackBarAnnouncesItsMessage()
    {
        Harness h;
        SnackBar *bar = h.navigator->snackBar();
        EventCounter shows(bar, QEvent::Show);
        showSnackBar(h.homeButton, QStringLiteral("Refunded ₹268.80 to the account."));
        QCOMPARE(shows.count, 1);
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(bar);
        QCOMPARE(read->role(), QAccessible::Notification);
        QCOMPARE(read->text(QAccessible::Name), QStringLiteral("Refunded ₹268.80 to the account."));
        QCOMPARE(read->childCount(), 0);
        QAccessibleInterface *above = QAccessible::queryAccessibleInterface(h.navigator);
        QVERIFY(above->indexOfChild(read) >= 0);
        QVERIFY(!read->state().invisible);

        showSnackBar(h.homeButton, QStringLiteral("Could not save the PDF."),
                     {.actionLabel = QStringLiteral("Retry"), .onAction = [] {}});
        QCOMPARE(shows.count, 2);
        QCOMPARE(read->text(QAccessible::Name), QStringLiteral("Could not save the PDF."));
        QCOMPARE(read->childCount(), 1);
        QCOMPARE(read->child(0)->text(QAccessible::Name), QStringLiteral("Retry"));
    }

    // Each message is heard with its own words. A screen reader keeps the name it first read of an
    // object until told it changed; the bar was one object renamed, so every later message was
    // heard as the first one ever shown.
    void snackMessagesAreHeardWithTheirOwnWords()
    {
        Harness h;
        AccessibilityRecorder recorder;
        const QStringList messages{QStringLiteral("Your sign-in could not be saved on this computer."),
                                   QStringLiteral("g3.xlsx downloaded."), QStringLiteral("Return processed.")};
        for (const QString &message : messages)
            showSnackBar(h.homeButton, message);
        QHash<QAccessible::Id, QString> kept;
        QStringList heard;
        for (const HeardEvent &event : recorder.events()) {
            if (event.type == QAccessible::NameChanged)
                kept.remove(event.id);
            if (event.type != QAccessible::ObjectShow || event.role != QAccessible::Notification)
                continue;
            if (!kept.contains(event.id))
                kept.insert(event.id, event.name);
            heard << kept.value(event.id);
        }
        QCOMPARE(heard, messages);
    }

    // The bar floats above the bottom edge, inside the sides.
    void snackBarFloatsAboveBottomEdge()
    {
        Harness h;
        showSnackBar(h.homeButton, QStringLiteral("Ledger PDF downloaded."));
        const QRect bar = h.navigator->snackBar()->geometry();
        QVERIFY(bar.bottom() < h.navigator->height());
        QVERIFY(bar.bottom() > h.navigator->height() - 30);
        QVERIFY(bar.left() >= 0 && bar.right() < h.navigator->width());
        QVERIFY(qAbs(bar.center().x() - h.navigator->rect().center().x()) <= 1);
        h.window.resize(600, 500);
        QTRY_VERIFY(h.navigator->snackBar()->geometry().bottom() > 500 - 30);
        QVERIFY(h.navigator->snackBar()->geometry().right() < 600);
    }

    void snackBarHidesAfterDuration_data()
    {
        QTest::addColumn<int>("duration");
        QTest::newRow("default four seconds") << -1;
        QTest::newRow("ten seconds") << 10000;
    }
    void snackBarHidesAfterDuration()
    {
        QFETCH(int, duration);
        Harness h;
        SnackBarOptions options;
        if (duration > 0)
            options.durationMs = duration;
        showSnackBar(h.homeButton, QStringLiteral("Saved."), options);
        const int expected = duration > 0 ? duration : 4000;
        h.clock.advance(expected - 1);
        QVERIFY(h.navigator->snackBar()->isVisible());
        h.clock.advance(1);
        QVERIFY(!h.navigator->snackBar()->isVisible());
    }

    // The action runs once and hides the bar first, so an action that shows the next message
    // keeps it on screen.
    void snackBarAction_data()
    {
        QTest::addColumn<bool>("actionShowsMessage");
        QTest::newRow("plain action") << false;
        QTest::newRow("action shows the next message") << true;
    }
    void snackBarAction()
    {
        QFETCH(bool, actionShowsMessage);
        Harness h;
        int runs = 0;
        showSnackBar(h.homeButton, QStringLiteral("Deleted."),
                     {.actionLabel = QStringLiteral("Undo"), .onAction = [&] {
                          ++runs;
                          if (actionShowsMessage)
                              showSnackBar(h.homeButton, QStringLiteral("Restored."));
                      }});
        SnackBar *bar = h.navigator->snackBar();
        QCOMPARE(bar->actionLabel(), QStringLiteral("Undo"));
        QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
        QCOMPARE(runs, 1);
        QCOMPARE(bar->isVisible(), actionShowsMessage);
        if (actionShowsMessage) {
            QCOMPARE(bar->text(), QStringLiteral("Restored."));
            QCOMPARE(bar->actionLabel(), QString());
        }
    }

    // An action may reach into the screen that offered it; once that screen is gone the bar
    // goes too and the action never runs.
    void snackBarActionDiesWithItsContext()
    {
        Harness h;
        auto *screen = new QWidget(h.home);
        int runs = 0;
        showSnackBar(screen, QStringLiteral("Deleted."), {.actionLabel = QStringLiteral("Undo"), .onAction = [&] { ++runs; }});
        delete screen;
        QVERIFY(!h.navigator->snackBar()->isVisible());
        QTest::mouseClick(h.navigator->snackBar()->actionButton(), Qt::LeftButton);
        QCOMPARE(runs, 0);
    }

    // The bar shows above an open dialog and its action still works there, while the barrier
    // covers the bar too.
    void snackBarBetweenRoutesAndBarrier()
    {
        Harness h;
        Outcome outcome = startTask(h.navigator->showAppDialog(new QWidget));
        int runs = 0;
        showSnackBar(h.homeButton, QStringLiteral("Could not save the PDF."),
                     {.actionLabel = QStringLiteral("Retry"), .onAction = [&] { ++runs; }});
        SnackBar *bar = h.navigator->snackBar();
        const QPoint barCentre = bar->geometry().center();
        QWidget *hit = h.navigator->childAt(barCentre);
        QVERIFY(hit == bar || bar->isAncestorOf(hit));

        auto *barrier = new QWidget;
        h.navigator->topLayer()->addWidget(barrier);
        barrier->show();
        QCOMPARE(h.navigator->childAt(barCentre), barrier);
        QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
        QCOMPARE(runs, 0);

        barrier->hide();
        QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
        QCOMPARE(runs, 1);
        settle();
        QVERIFY(!outcome->finished);
    }

    // The bar paints the colours it is given.
    void snackBarPaintsItsStyle()
    {
        Harness h;
        showSnackBar(h.homeButton, QStringLiteral("x"));
        SnackBar *bar = h.navigator->snackBar();
        const QPoint insideBar(bar->width() - 6 - 8 - 2, bar->height() / 2); // right padding, clear of text
        QCOMPARE(pixelAt(bar, insideBar), QColor(0x0F, 0x17, 0x2A));
        SnackBarStyle style;
        style.background = QColor(0x12, 0x34, 0x56);
        h.navigator->setSnackBarStyle(style);
        QCOMPARE(pixelAt(bar, insideBar), QColor(0x12, 0x34, 0x56));
    }

    // The dialog card and the scrim take their colours from the route style.
    void routesPaintTheirStyle()
    {
        Harness h;
        auto *content = new Probe(QSize(300, 200));
        Outcome outcome = startTask(h.navigator->showAppDialog(content));
        const QPoint onCard = surfaceOf(content)->geometry().center();
        QCOMPARE(pixelAt(h.navigator, onCard), QColor(Qt::white));
        RouteStyle style;
        style.dialogBackground = QColor(0xAB, 0xCD, 0xEF);
        style.scrim = QColor(0x10, 0x20, 0x30);
        h.navigator->setRouteStyle(style);
        QCOMPARE(pixelAt(h.navigator, onCard), QColor(0xAB, 0xCD, 0xEF));
        QCOMPARE(pixelAt(h.navigator, QPoint(2, 2)), QColor(0x10, 0x20, 0x30));
    }

    void breakpoints_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("expanded");
        QTest::newRow("599") << 599 << false << false;
        QTest::newRow("600") << 600 << true << false;
        QTest::newRow("899") << 899 << true << false;
        QTest::newRow("900") << 900 << true << true;
    }
    void breakpoints()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QFETCH(bool, expanded);
        QCOMPARE(Breakpoints::isWide(width), wide);
        QCOMPARE(Breakpoints::isExpanded(width), expanded);
    }

    // Dialogs, sheets and pages stand beside the home in the navigator, yet they find the scopes
    // of the view that opened them through the free functions; a scope of their own wins. Without
    // any, the lookup warns (a test failure) and throws to the caller: the process goes on.
    void scopeFoundThroughOpener_data()
    {
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("found"); // "home", "own" or "none"
        QTest::newRow("dialog opened from the home") << "dialog" << "home";
        QTest::newRow("sheet opened from that dialog") << "sheet over dialog" << "home";
        QTest::newRow("page opened from that sheet") << "page over sheet" << "home";
        QTest::newRow("page wrapped in a scope of its own") << "wrapped page" << "own";
        QTest::newRow("dialog whose opener was deleted since") << "opener deleted" << "home";
        QTest::newRow("dialog opened without an opener") << "no opener" << "none";
    }
    void scopeFoundThroughOpener()
    {
        QFETCH(QString, opening);
        QFETCH(QString, found);
        ManualClock clock;
        MainWindow window(clock);
        Navigator *navigator = window.navigator();
        auto *shell = new QWidget;
        auto *row = new QWidget(shell);
        auto *button = new QPushButton(QStringLiteral("Open"), row);
        // The scope wraps the home only, as the store scope wraps the shell.
        auto *homeScope = new TestScope(shell);
        navigator->setHome(homeScope);
        window.show();

        auto *content = new QWidget;
        QWidget *lookupFrom = new QPushButton(QStringLiteral("Inside"), content);
        TestScope *own = nullptr;
        QList<Outcome> routes;
        if (opening == "wrapped page") {
            own = new TestScope(content);
            routes.append(startTask(pushPage(button, own)));
        } else if (opening == "no opener") {
            routes.append(startTask(navigator->showAppDialog(content)));
        } else {
            routes.append(startTask(showAppDialog(button, content)));
        }
        // Each route opened from inside the one before.
        if (opening == "sheet over dialog" || opening == "page over sheet") {
            auto *sheet = new QWidget;
            auto *inSheet = new QWidget(sheet);
            routes.append(startTask(showAppBottomSheet(lookupFrom, sheet)));
            lookupFrom = inSheet;
        }
        if (opening == "page over sheet") {
            auto *page = new QWidget;
            auto *inPage = new QWidget(page);
            routes.append(startTask(pushPage(lookupFrom, page)));
            lookupFrom = inPage;
        }
        if (opening == "opener deleted")
            delete button; // a row rebuilt while its dialog is open
        QVERIFY(navigator->topContent() == lookupFrom || navigator->topContent()->isAncestorOf(lookupFrom));

        if (found == "none") {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No TestScope encloses")));
            QVERIFY_THROWS_EXCEPTION(MissingScopeError, requireScope<TestScope>(lookupFrom));
            QCOMPARE(findScope<TestScope>(lookupFrom), nullptr);
            return;
        }
        QCOMPARE(&requireScope<TestScope>(lookupFrom), found == "own" ? own : homeScope);
    }

    // Shortcuts of the window itself (outside the navigator) stay quiet while a dialog, a sheet,
    // the drawer or the offline barrier is up, whether the key goes to a field of the layer or to
    // the field beneath that keeps the focus; they fire again once it is gone.
    void windowShortcutsQuietUnderModalLayers_data()
    {
        QTest::addColumn<Cover>("cover");
        QTest::addColumn<bool>("asAction");
        QTest::newRow("action under a dialog") << Cover::Dialog << true;
        QTest::newRow("QShortcut under a dialog") << Cover::Dialog << false;
        QTest::newRow("action under a sheet") << Cover::Sheet << true;
        QTest::newRow("QShortcut under a sheet") << Cover::Sheet << false;
        QTest::newRow("action under the drawer") << Cover::Drawer << true;
        QTest::newRow("QShortcut under the drawer") << Cover::Drawer << false;
        QTest::newRow("action under the barrier") << Cover::Barrier << true;
        QTest::newRow("QShortcut under the barrier") << Cover::Barrier << false;
    }
    void windowShortcutsQuietUnderModalLayers()
    {
        QFETCH(Cover, cover);
        QFETCH(bool, asAction);
        Harness h;
        QVERIFY(h.activate());
        int fired = 0;
        addWindowShortcut(&h.window, asAction, &fired);
        h.homeField->setFocus();
        QTest::keyClick(h.homeField, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(fired, 1);

        Outcome outcome;
        QWidget *barrier = nullptr;
        auto *field = new QLineEdit;
        switch (cover) {
        case Cover::Dialog:
            outcome = startTask(h.navigator->showAppDialog(field));
            break;
        case Cover::Sheet:
            outcome = startTask(h.navigator->showAppBottomSheet(field));
            break;
        case Cover::Drawer:
            outcome = startTask(h.navigator->openDrawer(field));
            break;
        case Cover::Barrier:
            barrier = field;
            h.navigator->topLayer()->addWidget(barrier);
            barrier->show();
            break;
        }
        field->setFocus();
        QTest::keyClick(field, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(h.homeField, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(fired, 1);

        if (barrier)
            barrier->hide();
        else
            QVERIFY(h.navigator->pop());
        h.homeField->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), h.homeField);
        QTest::keyClick(h.homeField, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(fired, 2);
    }

    // A window destroyed while its routes are awaited resumes every waiter with no value, from
    // the event loop, and takes the contents with it.
    void destroyedWindowResumesWaiters()
    {
        ManualClock clock;
        auto *window = new MainWindow(clock);
        window->show();
        Navigator *navigator = window->navigator();
        QPointer<QWidget> page(new QWidget), dialog(new QWidget), sheet(new QWidget);
        Outcome pageOutcome = startTask(navigator->push(page));
        Outcome dialogOutcome = startTask(navigator->showAppDialog(dialog));
        Outcome sheetOutcome = startTask(navigator->showAppBottomSheet(sheet));

        delete window;
        QVERIFY(page.isNull() && dialog.isNull() && sheet.isNull());
        QVERIFY(!pageOutcome->finished);
        QTRY_VERIFY(closedWithoutValue(pageOutcome));
        QVERIFY(closedWithoutValue(dialogOutcome));
        QVERIFY(closedWithoutValue(sheetOutcome));
    }

    void mainWindowHostsNavigator()
    {
        ManualClock clock;
        MainWindow window(clock);
        QCOMPARE(window.size(), QSize(1280, 800));
        QCOMPARE(window.centralWidget(), window.navigator());
        auto *home = new QLabel(QStringLiteral("home"));
        window.navigator()->setHome(home);
        QCOMPARE(window.navigator()->home(), home);
        QPointer<QWidget> oldHome(home);
        window.navigator()->setHome(new QLabel(QStringLiteral("again")));
        QTRY_VERIFY(oldHome.isNull());
    }
};

TESSALY_TEST(UiTest)
#include "test_ui.moc"
