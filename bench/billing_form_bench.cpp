// The bill form with a 200-line cart, under the app's own theme: the first form of a process
// (measured in a fresh process each time) and a later one (the billing tabs rebuild it on every
// switch; budget 150 ms), one keystroke in a row's quantity field, which must touch only that row
// and the totals, the preview's figures applied once typing stops, and wheel notches over rows not
// built yet (budget 16 ms each). The controller is restored from a 200-line draft against a local
// test server. Run with QT_QPA_PLATFORM=offscreen.

#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/auth/auth_controller.h"
#include "core/billing/billing_controller.h"
#include "ui/widgets/first_use_warm_up.h"
#include "ui/widgets/lazy_row_list.h"
#include "ui/widgets/synced_text_field.h"
#include "features/billing/billing_form_body.h"
#include "features/shared/cart_row.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "support/fake_billing_backend.h"
#include "support/in_memory_preferences_store.h"
#include "support/in_memory_secure_store.h"
#include "support/manual_clock.h"
#include "support/task_runner.h"
#include "support/test_server.h"
#include "support/test_store_session.h"

#include "child_launch.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

constexpr int lineCount = 200;

// A signed-in member whose billing tab holds a draft of lineCount lines, loaded into a controller,
// and the store session the form is built on.
struct Cart {
    TestServer server;
    FakeBillingBackend backend{server};
    InMemorySecureStore secrets;
    InMemoryPreferencesStore preferences;
    ManualClock clock{QDateTime(QDate(2025, 3, 4), QTime(18, 40), Qt::UTC)};
    AuthController auth{AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), secrets};
    std::unique_ptr<BillingController> controller;
    TestStoreSession doubles{auth, clock, server.baseUrl()};

    Cart()
    {
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in"})");
        secrets.values[AuthController::accessTokenKey] = QStringLiteral("tok");
        secrets.values[AuthController::refreshTokenKey] = QStringLiteral("refresh");
        runTask(auth.bootstrap());
        Json lines = Json::array();
        for (int i = 0; i < lineCount; ++i) {
            lines.push_back(Json{{"productId", "prd_" + std::to_string(i)},
                                 {"productName", "Product " + std::to_string(i)},
                                 {"unitPrice", 10 + i},
                                 {"unitLabel", ""},
                                 {"quantity", 1 + i % 4}});
        }
        preferences.values[QStringLiteral("billing.draft.usr_1.org_1.tab_1")] =
            QString::fromStdString(Json{{"items", lines}, {"taxMode", "WITH_GST"}}.dump());
        const auto api = [this] { return ApiClient(createResilientClient(), server.baseUrl()); };
        controller = std::make_unique<BillingController>(
            BillingRepository(api()), ProductRepository(api()), CustomerRepository(api()), AccountRepository(api()),
            BillingControllerServices{auth, preferences, clock, QStringLiteral("org_1")}, std::nullopt,
            QStringLiteral("tab_1"));
        runTask(controller->load());
        (void)QTest::qWaitFor([this] { return !controller->isPreviewLoading(); });
        if (controller->items().size() != lineCount)
            qFatal("The cart did not load: %s", qPrintable(controller->error().value_or(QString())));
    }
};

constexpr auto firstFormChildFlag = "--first-form-child";
constexpr auto warmedFlag = "--warmed";

// Handles what the event loop holds (layouts, paints, deferred deletes) until nothing is left.
void drainEvents()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Counts the layout requests the application handles while it lives.
struct LayoutRequestCounter : QObject {
    int count = 0;
    LayoutRequestCounter() { qApp->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return false;
    }
};

// A form of the cart as a bill tab shows it: sized, shown, laid out and painted.
std::unique_ptr<BillingFormBody> showForm(Cart &cart)
{
    auto form = std::make_unique<BillingFormBody>(cart.doubles.session, *cart.controller);
    form->resize(1200, 900);
    form->show();
    drainEvents();
    return form;
}

// The UI thread's processor time in ms: on a shared machine it varies less than the wall clock.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// In a fresh process (see main): the first form the process builds, wall and processor ms, and
// the processor ms of the idle warm-up before it (0 without), on stdout. A window under the theme
// has been shown and painted before it, as the sign-in screen and the shell are before a shop
// opens its first bill; with `warmed`, the warm-up the shell runs at idle after its first paint
// runs before the form.
int runFirstFormChild(bool warmed)
{
    Cart cart;
    double warmUpCpuMs = 0;
    {
        QWidget shown;
        auto *label = new QLabel(QStringLiteral("Tessaly"), &shown);
        label->move(8, 8);
        auto *button = new QPushButton(QStringLiteral("New bill"), &shown);
        button->move(8, 40);
        shown.resize(1200, 900);
        shown.show();
        drainEvents();
        if (warmed) {
            const double cpuBefore = threadCpuMs();
            FirstUseWarmUp::run();
            warmUpCpuMs = threadCpuMs() - cpuBefore;
        }
    }
    drainEvents();
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = threadCpuMs();
    const std::unique_ptr<BillingFormBody> form = showForm(cart);
    std::printf("%.3f %.3f %.3f\n", double(timer.nsecsElapsed()) / 1e6, threadCpuMs() - cpuBefore, warmUpCpuMs);
    std::fflush(stdout);
    return 0;
}

// /0: no warm-up before the form; /1: the shell's idle warm-up ran before it.
void firstFormOfProcess(benchmark::State &state)
{
    const QString self = QCoreApplication::applicationFilePath().section(QLatin1Char('/'), -1);
    QStringList arguments{QString::fromLatin1(firstFormChildFlag)};
    if (state.range(0) != 0)
        arguments << QString::fromLatin1(warmedFlag);
    QList<double> wallMs, cpuMs, warmUpCpuMs;
    for (auto _ : state) {
        const std::optional<ChildFigure> child = launchChild(self, arguments);
        const QList<QByteArray> figures = child ? child->line.split(' ') : QList<QByteArray>();
        if (figures.size() != 3) {
            state.SkipWithError("the child did not report");
            return;
        }
        wallMs << figures[0].toDouble();
        cpuMs << figures[1].toDouble();
        warmUpCpuMs << figures[2].toDouble();
        state.SetIterationTime(wallMs.back() / 1000);
    }
    state.counters["medianMs"] = medianOf(wallMs);
    state.counters["medianCpuMs"] = medianOf(cpuMs);
    state.counters["warmUpCpuMs"] = medianOf(warmUpCpuMs);
}

void buildFormOf200Lines(benchmark::State &state)
{
    Cart cart;
    // The first form pays what a process pays once; this is any later one.
    showForm(cart).reset();
    for (auto _ : state) {
        const std::unique_ptr<BillingFormBody> form = showForm(cart);
        state.counters["rowsBuilt"] = form->cartRows()->builtCount();
        state.PauseTiming();
        form->hide();
        state.ResumeTiming();
    }
}

void keystrokeIn200LineCart(benchmark::State &state)
{
    Cart cart;
    const std::unique_ptr<BillingFormBody> form = showForm(cart);
    QLineEdit *quantity = form->cartRows()->rowAs<CartRow>(lineCount / 2)->field(CartRow::Quantity)->lineEdit();
    quantity->setFocus();
    int typed = 0;
    for (auto _ : state) {
        // One key, and the layout and paint work it leaves for the event loop.
        QTest::keyClick(quantity, typed++ % 2 == 0 ? Qt::Key_5 : Qt::Key_Backspace);
        QCoreApplication::processEvents();
    }
}

// Typing stops, the preview timer fires, and the back-end's reply is applied: timed from the reply
// reaching the controller until the form is idle again.
void previewAppliedIn200LineCart(benchmark::State &state)
{
    Cart cart;
    bool awaitingReply = false;
    QElapsedTimer sinceReply;
    double cpuAtReply = 0;
    // Connected before the form, so the timer starts ahead of the form's own refresh.
    QObject::connect(cart.controller.get(), &BillingController::changed, [&] {
        if (awaitingReply && !cart.controller->isPreviewLoading()) {
            awaitingReply = false;
            sinceReply.start();
            cpuAtReply = threadCpuMs();
        }
    });
    const std::unique_ptr<BillingFormBody> form = showForm(cart);
    QLineEdit *quantity = form->cartRows()->rowAs<CartRow>(3)->field(CartRow::Quantity)->lineEdit();
    quantity->setFocus();
    LayoutRequestCounter layouts;
    int layoutRequests = 0;
    double cpuMs = 0;
    int typed = 0;
    for (auto _ : state) {
        QTest::keyClick(quantity, typed++ % 2 == 0 ? Qt::Key_5 : Qt::Key_Backspace);
        drainEvents();
        const int before = layouts.count;
        awaitingReply = true;
        cart.clock.advance(501);
        while (awaitingReply)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        drainEvents();
        state.SetIterationTime(double(sinceReply.nsecsElapsed()) / 1e9);
        cpuMs += threadCpuMs() - cpuAtReply;
        layoutRequests += layouts.count - before;
    }
    state.counters["layoutRequests"] = benchmark::Counter(layoutRequests, benchmark::Counter::kAvgIterations);
    state.counters["cpuMs"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

QScrollArea *scrollAreaAround(QWidget *widget)
{
    QWidget *area = widget->parentWidget();
    while (area && !qobject_cast<QScrollArea *>(area))
        area = area->parentWidget();
    return static_cast<QScrollArea *>(area);
}

// Three wheel notches down, one frame each (the wheel event and what the event loop then holds),
// starting at a depth of rows: nothing below one screen under the view is built yet.
void wheelScrollOverUnbuiltRows(benchmark::State &state)
{
    Cart cart;
    showForm(cart).reset();
    double worstMs = 0;
    double worstCpuMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<BillingFormBody> form = showForm(cart);
        QScrollArea *scroll = scrollAreaAround(form->cartRows());
        const int depth = int(state.range(0));
        if (depth > 0) {
            QWidget *row = form->cartRows()->row(depth);
            scroll->verticalScrollBar()->setValue(row->mapTo(scroll->widget(), QPoint()).y());
            drainEvents();
        }
        state.ResumeTiming();
        QWidget *viewport = scroll->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        double totalMs = 0;
        for (int notch = 0; notch < 3; ++notch) {
            QElapsedTimer frame;
            frame.start();
            const double cpuBefore = threadCpuMs();
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
            QCoreApplication::processEvents();
            const double ms = double(frame.nsecsElapsed()) / 1e6;
            totalMs += ms;
            worstMs = std::max(worstMs, ms);
            worstCpuMs = std::max(worstCpuMs, threadCpuMs() - cpuBefore);
        }
        state.SetIterationTime(totalMs / 3 / 1000);
    }
    state.counters["worstNotchMs"] = worstMs;
    state.counters["worstNotchCpuMs"] = worstCpuMs;
}

} // namespace

BENCHMARK(firstFormOfProcess)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(buildFormOf200Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(keystrokeIn200LineCart)->Unit(benchmark::kMillisecond);
BENCHMARK(previewAppliedIn200LineCart)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(wheelScrollOverUnbuiltRows)->Arg(0)->Arg(150)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The theme as the app installs it.
    AppFonts::registerAll();
    AppTheme::light().apply(app);
    if (argc > 1 && qstrcmp(argv[1], firstFormChildFlag) == 0)
        return runFirstFormChild(argc > 2 && qstrcmp(argv[2], warmedFlag) == 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
