/*
 * Runs the warm-up while a shown window has the focus in its line edit, then compares focus,
 * active window, top-level widgets, font and palette with what they were before. An
 * application-wide event filter and a focusChanged counter also catch a widget shown or a focus
 * moved only briefly, which the comparison at the end would miss.
 */
#include "ui/widgets/first_use_warm_up.h"
#include "support/test_main.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Counts the widgets shown anywhere in the application while it lives.
struct ShownWidgetCounter : QObject {
    int shown = 0;
    ShownWidgetCounter() { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            ++shown;
        return false;
    }
};

} // namespace

class FirstUseWarmUpTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // It runs while the shop works in the shell: nothing of it may show, take the focus, stay
    // behind or change what the application's theme set.
    void warmUpLeavesTheAppAsItWas()
    {
        QWidget window;
        auto *field = new QLineEdit(&window);
        (new QVBoxLayout(&window))->addWidget(field);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        const QWidgetList before = QApplication::topLevelWidgets();
        const QSet<QWidget *> windows(before.cbegin(), before.cend());
        const QFont font = QApplication::font();
        const QPalette palette = QApplication::palette();
        int focusChanges = 0;
        connect(qApp, &QApplication::focusChanged, this, [&focusChanges] { ++focusChanges; });
        // Installed only now, so the Show events of the test's own window and field are not
        // counted.
        ShownWidgetCounter shows;

        FirstUseWarmUp::run();
        // Widgets released with deleteLater() stay among the top-level widgets until their
        // DeferredDelete event is delivered, which processEvents() alone does not ensure here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();

        QCOMPARE(shows.shown, 0);
        QCOMPARE(focusChanges, 0);
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(QApplication::activeWindow(), &window);
        const QWidgetList after = QApplication::topLevelWidgets();
        QVERIFY(QSet<QWidget *>(after.cbegin(), after.cend()) == windows);
        QCOMPARE(QApplication::font(), font);
        QCOMPARE(QApplication::palette(), palette);
        // The lambda holds a reference to a local, while its context object, the test, outlives
        // this function.
        disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    }
};

TESSALY_TEST(FirstUseWarmUpTest)
#include "test_first_use_warm_up.moc"
