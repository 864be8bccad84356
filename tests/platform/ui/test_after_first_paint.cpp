#include "platform/ui/after_first_paint.h"
#include "support/test_main.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window holding a scope with a child inside it, and another window beside it.
struct PaintScopes {
    QWidget window;
    QWidget *scope = new QWidget(&window);
    QLabel *inside = new QLabel(QStringLiteral("inside"), scope);
    QWidget elsewhere;
    int runs = 0;

    PaintScopes()
    {
        auto *layout = new QVBoxLayout(scope);
        layout->addWidget(inside);
        window.resize(200, 100);
        scope->resize(200, 100);
        elsewhere.resize(200, 100);
    }
};

} // namespace

class AfterFirstPaintTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runsOnceAfterAPaintInsideItsScope_data()
    {
        QTest::addColumn<QString>("painted");
        QTest::addColumn<int>("runs");
        QTest::newRow("the scope") << QStringLiteral("scope") << 1;
        QTest::newRow("a widget inside") << QStringLiteral("inside") << 1;
        QTest::newRow("another window") << QStringLiteral("elsewhere") << 0;
    }

    void runsOnceAfterAPaintInsideItsScope()
    {
        QFETCH(QString, painted);
        QFETCH(int, runs);
        PaintScopes s;
        new AfterFirstPaint(s.scope, [&s] { ++s.runs; });
        QWidget *target = painted == QLatin1String("scope")    ? s.scope
                          : painted == QLatin1String("inside") ? static_cast<QWidget *>(s.inside)
                                                               : &s.elsewhere;
        target->show();
        if (target != &s.elsewhere)
            s.window.show();
        target->repaint();
        // Not from within the paint: from the event loop after it.
        QCOMPARE(s.runs, 0);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(s.runs, runs);
        target->repaint();
        s.window.repaint();
        QCoreApplication::processEvents();
        QCOMPARE(s.runs, runs);
    }

    // The scope going between its paint and the next pass of the event loop takes the task along.
    void goesWithItsScope()
    {
        PaintScopes s;
        QPointer<AfterFirstPaint> hook = new AfterFirstPaint(s.scope, [&s] { ++s.runs; });
        s.window.show();
        s.scope->repaint();
        delete s.scope;
        QVERIFY(hook.isNull());
        QCoreApplication::processEvents();
        QCOMPARE(s.runs, 0);
    }
};

TESSALY_TEST(AfterFirstPaintTest)
#include "test_after_first_paint.moc"
