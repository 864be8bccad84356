/*
 * Opens widgets as routes in a real MainWindow and checks how they fit, what closes them and what
 * the back keys reach. Each test builds a SmallWindow, opens a form, panel or page through its
 * Navigator and keeps the task outcome, whose finished flag tells whether that route has closed.
 * Between steps settleRoutes() runs the event loop, because layout, focus changes and widget
 * deletion are partly deferred. Tests that send keys activate the window first, and routes still
 * open at the end of a test are popped so that their tasks finish.
 */
#include "route_fit_test.h"

#include "platform/ui/main_window.h"
#include "platform/ui/navigator.h"
#include "platform/ui/route_layer.h"
#include "platform/ui/route_surface.h"
#include "support/manual_clock.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

using RouteOutcome = std::shared_ptr<TaskOutcome<Navigator::Result>>;

enum class ModalKind { Dialog, Sheet };

// The app's window at the smallest size it is used at.
struct SmallWindow {
    // Declared before the window, which is built with a reference to it; members are destroyed in
    // reverse, so the clock also outlives the window. The navigator is read from the window and so
    // comes last.
    ManualClock clock;
    MainWindow window{clock};
    Navigator *navigator = window.navigator();

    SmallWindow()
    {
        navigator->setHome(new QWidget);
        window.resize(1280, 800);
        window.show();
    }

    // Keyboard focus needs an active window. False means the window system did not activate it in
    // time, and the calling test then fails at once.
    bool activate()
    {
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // Returns while the route is still open; the outcome finishes when the dialog or sheet closes.
    RouteOutcome open(ModalKind kind, QWidget *content)
    {
        return kind == ModalKind::Dialog ? startTask(navigator->showAppDialog(content))
                                         : startTask(navigator->showAppBottomSheet(content));
    }

    // Compares geometry only: the widget's rectangle, mapped to window coordinates, must lie
    // wholly inside the window. A widget clipped by a scroll area can still pass.
    bool contains(const QWidget *widget) const
    {
        const QRect shown(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        return window.rect().contains(shown);
    }
};

// An import-mapping-like form: a title, fieldCount labelled fields and "Back" / "Import" at the foot.
QWidget *columnForm(int fieldCount)
{
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("columnForm"));
    auto *column = new QVBoxLayout(form);
    column->addWidget(new QLabel(QStringLiteral("Match columns"), form));
    for (int i = 0; i < fieldCount; ++i) {
        auto *field = new QLineEdit(form);
        field->setObjectName(QStringLiteral("field%1").arg(i));
        // The minimum height makes the form's size predictable: 30 fields need at least 1200
        // pixels, more than the window's 800, while 3 need only 120 plus the title and buttons.
        field->setMinimumHeight(40);
        column->addWidget(field);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(QStringLiteral("Back"), form));
    buttons->addStretch(1);
    auto *import = new QPushButton(QStringLiteral("Import"), form);
    import->setObjectName(QStringLiteral("importButton"));
    buttons->addWidget(import);
    column->addLayout(buttons);
    return form;
}

// A content with no layout that cannot be shorter than 1200 pixels.
QWidget *tallPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("tallPanel"));
    panel->setMinimumSize(400, 1200);
    return panel;
}

// A pushed page with a back control that closes it, and a field that keeps the focus.
struct PageWithBack {
    // Declared first because the field and the button take it as their parent. The struct itself
    // never deletes the page.
    QWidget *page = new QWidget;
    QLineEdit *field = new QLineEdit(page);
    QPushButton *back = new QPushButton(page);
    int backs = 0;

    PageWithBack()
    {
        auto *column = new QVBoxLayout(page);
        back->setAccessibleName(QStringLiteral("Back"));
        column->addWidget(back);
        column->addWidget(field);
        // The handler captures this, so the struct must not be copied or moved while the button
        // can be clicked. With the page as context, the connection ends when the page is deleted.
        QObject::connect(back, &QPushButton::clicked, page, [this] {
            ++backs;
            Navigator::popRoute(page);
        });
    }
};

// Sends press and release straight to the widget. The release reports no buttons held, since Qt's
// button state describes the moment after the event.
void pressMouseBack(QWidget *widget)
{
    const QPointF local(4, 4);
    QMouseEvent press(QEvent::MouseButtonPress, local, widget->mapToGlobal(local), Qt::BackButton, Qt::BackButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, widget->mapToGlobal(local), Qt::BackButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// processEvents() alone may leave deleteLater() requests pending, so they are delivered
// explicitly; the last pass handles whatever those deletions posted.
void settleRoutes()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

// Lets QFETCH carry the enum in a QVariant. The macro must stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(ModalKind)

// A dialog or sheet taller than a 1280×800 window stays inside it: the title and the buttons show,
// the rows between them scroll, and the content still holds every widget it made.
void RouteFitTest::tallContentStaysInsideTheWindow_data()
{
    QTest::addColumn<ModalKind>("kind");
    QTest::addColumn<bool>("column");
    QTest::newRow("dialog, one column") << ModalKind::Dialog << true;
    QTest::newRow("sheet, one column") << ModalKind::Sheet << true;
    QTest::newRow("dialog, no layout") << ModalKind::Dialog << false;
    QTest::newRow("sheet, no layout") << ModalKind::Sheet << false;
}

void RouteFitTest::tallContentStaysInsideTheWindow()
{
    QFETCH(ModalKind, kind);
    QFETCH(bool, column);
    SmallWindow w;
    QWidget *content = column ? columnForm(30) : tallPanel();
    const RouteOutcome outcome = w.open(kind, content);
    settleRoutes();
    // The content's direct parent is not always the surface, so the fallback searches the layer
    // that holds the content.
    auto *surface = qobject_cast<RouteSurface *>(content->parentWidget());
    if (!surface)
        surface = RouteLayer::containing(content)->findChild<RouteSurface *>();
    QVERIFY(surface);
    // Fitting can take several passes of the event loop, hence the retrying checks.
    QTRY_VERIFY(surface->scrollsContent());
    QTRY_VERIFY(w.contains(surface));
    auto *scroll = surface->findChild<QScrollArea *>(QStringLiteral("routeBodyScroll"));
    QVERIFY(scroll);
    // A maximum above zero means the body is taller than its viewport, so there is something to
    // scroll.
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    if (column) {
        auto *import = content->findChild<QPushButton *>(QStringLiteral("importButton"));
        QVERIFY(import);
        QTRY_VERIFY(import->isVisible());
        QVERIFY2(w.contains(import), qPrintable(QStringLiteral("Import at y = %1").arg(import->mapTo(&w.window, QPoint()).y())));
        QVERIFY(w.contains(content->findChild<QLabel *>()));
        // The last field comes into view by scrolling.
        auto *last = content->findChild<QLineEdit *>(QStringLiteral("field29"));
        QVERIFY(last);
        scroll->ensureWidgetVisible(last);
        QVERIFY(w.contains(last));
        // Being inside the window is not enough, as the field could be hidden behind the buttons;
        // it must also lie inside the scroll viewport.
        QVERIFY(scroll->viewport()->rect().contains(QRect(last->mapTo(scroll->viewport(), QPoint()), last->size())));
    }
    QVERIFY(RouteLayer::containing(content));
    QVERIFY(w.navigator->pop());
    QTRY_VERIFY(outcome->finished);
}

// A dialog that fits is laid out as its author made it.
void RouteFitTest::contentThatFitsIsLeftAlone()
{
    SmallWindow w;
    QWidget *content = columnForm(3);
    const RouteOutcome outcome = w.open(ModalKind::Dialog, content);
    settleRoutes();
    auto *surface = qobject_cast<RouteSurface *>(content->parentWidget());
    QVERIFY(surface);
    QVERIFY(!surface->scrollsContent());
    QVERIFY(!content->findChild<QScrollArea *>());
    // The field is still a direct child of the form, so it was not moved into a scrolling body.
    QCOMPARE(content->findChild<QLineEdit *>(QStringLiteral("field0"))->parentWidget(), content);
    QVERIFY(w.navigator->pop());
    QTRY_VERIFY(outcome->finished);
}

// A click beside a dialog or sheet closes it only while nothing was typed into it; what the program
// filled in does not count, and Escape still closes a typed form.
void RouteFitTest::scrimClickKeepsTypedForms_data()
{
    QTest::addColumn<ModalKind>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filled");
    QTest::addColumn<bool>("closesOnClick");
    QTest::newRow("dialog, untouched") << ModalKind::Dialog << QString() << QString() << true;
    QTest::newRow("dialog, filled by the program") << ModalKind::Dialog << QString() << QStringLiteral("Atta") << true;
    QTest::newRow("dialog, typed") << ModalKind::Dialog << QStringLiteral("Atta 5kg") << QString() << false;
    QTest::newRow("sheet, untouched") << ModalKind::Sheet << QString() << QString() << true;
    QTest::newRow("sheet, typed") << ModalKind::Sheet << QStringLiteral("9") << QString() << false;
}

void RouteFitTest::scrimClickKeepsTypedForms()
{
    QFETCH(ModalKind, kind);
    QFETCH(QString, typed);
    QFETCH(QString, filled);
    QFETCH(bool, closesOnClick);
    SmallWindow w;
    QVERIFY(w.activate());
    QWidget *content = columnForm(2);
    const RouteOutcome outcome = w.open(kind, content);
    settleRoutes();
    auto *field = content->findChild<QLineEdit *>(QStringLiteral("field0"));
    // setText() sends no key events and does not emit textEdited, unlike the typing below.
    if (!filled.isEmpty())
        field->setText(filled);
    if (!typed.isEmpty()) {
        field->setFocus();
        QTest::keyClicks(field, typed);
    }
    RouteLayer *layer = RouteLayer::containing(content);
    // Aims at the layer's top left corner, beside the surface.
    QTest::mouseClick(layer, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    settleRoutes();
    QCOMPARE(outcome->finished, closesOnClick);
    // The route has closed and its content may be deleted, so the field must not be touched after
    // this.
    if (closesOnClick)
        return;
    QCOMPARE(field->text(), typed);
    QTest::keyClick(field, Qt::Key_Escape);
    QTRY_VERIFY(outcome->finished);
}

// Escape, Alt+Left and the mouse's back button press the page's back control, wherever the
// focus is on the page; a page without one stays.
void RouteFitTest::backKeysLeaveThePage_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("withBack");
    QTest::newRow("Escape") << QStringLiteral("escape") << true;
    QTest::newRow("Alt+Left") << QStringLiteral("alt+left") << true;
    QTest::newRow("mouse back button") << QStringLiteral("mouse") << true;
    QTest::newRow("Escape, no back control") << QStringLiteral("escape") << false;
    QTest::newRow("mouse, no back control") << QStringLiteral("mouse") << false;
}

void RouteFitTest::backKeysLeaveThePage()
{
    QFETCH(QString, input);
    QFETCH(bool, withBack);
    SmallWindow w;
    QVERIFY(w.activate());
    PageWithBack page;
    // The button stays a child of the page and is only hidden, so a row without a back control
    // means one that is not visible.
    if (!withBack)
        page.back->hide();
    const RouteOutcome outcome = startTask(w.navigator->push(page.page));
    settleRoutes();
    page.field->setFocus();
    QTRY_VERIFY(page.field->hasFocus());
    if (input == QLatin1String("escape"))
        QTest::keyClick(page.field, Qt::Key_Escape);
    else if (input == QLatin1String("alt+left"))
        QTest::keyClick(page.field, Qt::Key_Left, Qt::AltModifier);
    else
        pressMouseBack(page.field);
    settleRoutes();
    // Exactly one press is expected: a count of 2 would mean the input was handled twice.
    QCOMPARE(page.backs, withBack ? 1 : 0);
    QCOMPARE(outcome->finished, withBack);
    if (!withBack) {
        // The home route and the pushed page both remain.
        QCOMPARE(w.navigator->routeCount(), 2);
        QVERIFY(w.navigator->pop());
        QTRY_VERIFY(outcome->finished);
    }
}

// Over a dialog the keys belong to the dialog: Escape closes it and leaves the page open.
void RouteFitTest::backKeysLeaveDialogsToEscape()
{
    SmallWindow w;
    QVERIFY(w.activate());
    PageWithBack page;
    const RouteOutcome pageOutcome = startTask(w.navigator->push(page.page));
    settleRoutes();
    QWidget *dialog = columnForm(1);
    const RouteOutcome dialogOutcome = w.open(ModalKind::Dialog, dialog);
    settleRoutes();
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("field0"));
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // The mouse's back button closes neither the dialog nor the page beneath it.
    pressMouseBack(field);
    settleRoutes();
    QVERIFY(!dialogOutcome->finished);
    QTest::keyClick(field, Qt::Key_Escape);
    QTRY_VERIFY(dialogOutcome->finished);
    // The page's outcome alone would not show a stray press on its back control, so the count is
    // checked too.
    QCOMPARE(page.backs, 0);
    QVERIFY(!pageOutcome->finished);
    // With the dialog gone, home and the page are left; the pop then closes the page.
    QCOMPARE(w.navigator->routeCount(), 2);
    QVERIFY(w.navigator->pop());
    QTRY_VERIFY(pageOutcome->finished);
}

TESSALY_TEST(RouteFitTest)
