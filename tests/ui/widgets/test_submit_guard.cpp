#include "ui/widgets/busy_button.h"
#include "ui/widgets/submit_guard.h"
#include "platform/errors/app_error.h"
#include "platform/ui/main_window.h"
#include "platform/ui/navigator.h"
#include "platform/ui/route_layer.h"
#include "support/manual_clock.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <qcorosignal.h>

namespace {

// Holds a submit until the test lets it finish, normally or with an error.
class Latch : public QObject {
    Q_OBJECT
public:
    void finish(bool throwing)
    {
        m_throwing = throwing;
        Q_EMIT finished();
    }

    QCoro::Task<> wait()
    {
        co_await qCoro(this, &Latch::finished);
        if (m_throwing)
            throw AppError(QStringLiteral("refused"));
    }

Q_SIGNALS:
    void finished();

private:
    bool m_throwing = false;
};

// A dialog holding a form with its submit button and guard.
struct Fixture {
    ManualClock clock;
    MainWindow window{clock};
    QWidget *form = new QWidget;
    BusyButton *button = new BusyButton(QStringLiteral("Save"), Qt::white, form);
    SubmitGuard *guard = new SubmitGuard(form, {button});
    std::shared_ptr<TaskOutcome<Navigator::Result>> dialog;

    explicit Fixture(bool dismissible)
    {
        auto *layout = new QVBoxLayout(form);
        layout->addWidget(button);
        window.show();
        dialog = startTask(window.navigator()->showAppDialog(form, {.barrierDismissible = dismissible}));
    }

    RouteLayer *route() const { return RouteLayer::containing(form); }
};

} // namespace

class SubmitGuardTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // While a submit runs, every other start is refused (a second click, Enter or a shortcut all
    // come through run), the button is busy and the dialog cannot be dismissed; both are back as
    // they were afterwards, also when the submit threw, whose error reaches the awaiter.
    void submitGuard_data()
    {
        QTest::addColumn<bool>("throwing");
        QTest::addColumn<bool>("dismissible");
        QTest::newRow("succeeds") << false << true;
        QTest::newRow("throws") << true << true;
        QTest::newRow("throws in a dialog that was never dismissible") << true << false;
    }
    void submitGuard()
    {
        QFETCH(bool, throwing);
        QFETCH(bool, dismissible);
        Fixture f(dismissible);
        Latch latch;
        int calls = 0;
        const SubmitGuard::Action submit = [&calls, &latch] {
            ++calls;
            return latch.wait();
        };
        QObject::connect(f.button, &QPushButton::clicked, f.guard, [&f, submit] { (void)f.guard->run(submit); });

        QTest::mouseClick(f.button, Qt::LeftButton);
        QCOMPARE(calls, 1);
        QVERIFY(f.guard->isRunning());
        QVERIFY(f.button->isBusy());
        QVERIFY(!f.button->isEnabled());
        QVERIFY(!f.route()->isDismissible());
        const TaskOutcome<bool> refused = runTask(f.guard->run(submit), 1000);
        QVERIFY(refused.finished && refused.value == std::optional<bool>(false));
        QCOMPARE(calls, 1);

        latch.finish(throwing);
        QTRY_VERIFY(!f.guard->isRunning());
        QCOMPARE(calls, 1);
        QVERIFY(!f.button->isBusy());
        QVERIFY(f.button->isEnabled());
        QCOMPARE(f.route()->isDismissible(), dismissible);

        // The guard is free again, and a failed run hands its error to whoever awaits it.
        const auto again = startTask(f.guard->run(submit));
        QCOMPARE(calls, 2);
        latch.finish(throwing);
        QTRY_VERIFY(again->finished);
        QCOMPARE(again->failed(), throwing);
        QCOMPARE(again->errorText(), throwing ? QStringLiteral("refused") : QString());
        QCOMPARE(again->value == std::optional<bool>(true), !throwing);
        QVERIFY(!f.button->isBusy());
        QCOMPARE(f.route()->isDismissible(), dismissible);
    }

    // A dialog closed while its submit runs (signing out clears every route) takes the guard
    // with it; the submit ending later touches nothing that is gone.
    void submitGuardOutlivedByItsSubmit()
    {
        Fixture f(true);
        Latch latch;
        const SubmitGuard::Action submit = [&latch] { return latch.wait(); };
        QPointer<SubmitGuard> guard(f.guard);
        const auto run = startTask(f.guard->run(submit));
        f.window.navigator()->clearRoutes();
        QTRY_VERIFY(guard.isNull());
        latch.finish(true);
        QTRY_VERIFY(run->finished);
        QCOMPARE(run->errorText(), QStringLiteral("refused"));
    }
};

TESSALY_TEST(SubmitGuardTest)
#include "test_submit_guard.moc"
