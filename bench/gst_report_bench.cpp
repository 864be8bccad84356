// The Basic GST report over the development back-end's busy year (12,000 bills and 3,000
// purchases over the previous financial year, about 4 MB of reply): the reply parsed; the
// screen's tables filled and painted again from the held report; one scroll step of the page,
// painted; the PDF of 5,000 rows and of the whole year; and the longest wait of the UI thread's
// event loop while the year's PDF builds off it. Run with QT_QPA_PLATFORM=offscreen.

#include "core/analytics/analytics_bootstrap.h"
#include "core/analytics/ga4_measurement_protocol_client.h"
#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/auth/auth_controller.h"
#include "core/organization/organization_controller.h"
#include "core/pdf/pdf_off_thread.h"
#include "core/reports/gst_report.h"
#include "core/reports/gst_report_controller.h"
#include "core/reports/gst_report_pdf_builder.h"
#include "core/session/store_session.h"
#include "dev_backend/dev_backend.h"
#include "dev_backend/reports/gst_routes.h"
#include "dev_backend/server/gst_demo_seed.h"
#include "features/reports/gst_report_screen.h"
#include "platform/ui/main_window.h"
#include "platform/ui/navigator.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_pdf_print_service.h"
#include "support/in_memory_preferences_store.h"
#include "support/in_memory_secure_store.h"
#include "support/manual_clock.h"
#include "support/recording_link_opener.h"
#include "support/task_runner.h"
#include "ui/shell/auth_scope.h"
#include "ui/shell/organization_scope.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <chrono>
#include <memory>

namespace {

using namespace std::chrono;

// The financial year before the one that holds now, in India.
std::pair<devbackend::LedgerInstant, devbackend::LedgerInstant> busyFinancialYear()
{
    const year_month_day today{floor<days>(system_clock::now() + minutes(330))};
    const int thisYear = int(today.year()) - (today.month() < April ? 1 : 0);
    return {sys_days(year(thisYear - 1) / April / 1) - minutes(330),
            sys_days(year(thisYear) / April / 1) - minutes(330) - milliseconds(1)};
}

// The demo store with its busy year, and the year's reply as the route writes it.
struct BusyYear {
    devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
    std::string reply;

    BusyYear()
    {
        devbackend::seedBusyYear(store, system_clock::now());
        const auto [from, to] = busyFinancialYear();
        reply = devbackend::basicGstReport(store.billsOf("org_1"), store.catalogs["org_1"],
                                           store.purchaseBooks["org_1"], store.supplierBooks["org_1"], from, to)
                    .reply.dump();
    }
};

BusyYear &busyYear()
{
    static BusyYear year;
    return year;
}

// The owner of the busy store, signed in, and the GST report screen on the busy year.
struct SignedInBusyStore {
    std::unique_ptr<devbackend::DevBackend> backend;
    QString baseUrl;
    InMemorySecureStore secrets;
    InMemoryPreferencesStore preferences;
    ManualClock clock{QDateTime::currentDateTimeUtc()};
    FakePdfPrintService printService;
    FakeFileDialogs fileDialogs;
    RecordingLinkOpener links;
    std::unique_ptr<AuthController> auth;
    std::unique_ptr<OrganizationController> organization;
    std::unique_ptr<StoreSession> session;
    std::unique_ptr<MainWindow> window;
    GstReportScreen *screen = nullptr;

    SignedInBusyStore()
    {
        devbackend::DemoStore store = std::move(busyYear().store);
        store.accessTokens["shop"] = {"usr_1", "org_1", system_clock::now() + hours(24)};
        backend = std::make_unique<devbackend::DevBackend>(std::move(store));
        backend->setLogger([](const std::string &) {});
        baseUrl = QStringLiteral("http://127.0.0.1:") + QString::number(backend->start());
        secrets.values[AuthController::accessTokenKey] = QStringLiteral("shop");
        secrets.values[AuthController::refreshTokenKey] = QStringLiteral("none");
        auth = std::make_unique<AuthController>(AuthRepository(ApiClient(createResilientClient(), baseUrl)), secrets);
        organization = std::make_unique<OrganizationController>(
            OrganizationRepository(ApiClient(createResilientClient(), baseUrl)), *auth, preferences,
            AnalyticsBootstrap(Ga4MeasurementProtocolClient(preferences, clock, QString(), QString(), QString())));
        runTask(auth->bootstrap());
        runTask(organization->loadMine());
        runTask(organization->selectOrganization(QStringLiteral("org_1")));
        session = std::make_unique<StoreSession>(StoreSession::Services{
            *auth, *organization, clock, preferences, fileDialogs, printService, links,
            [] { return createResilientClient(); }, baseUrl});
        window = std::make_unique<MainWindow>(clock);
        window->resize(1280, 800);
        window->show();
        screen = new GstReportScreen(*session);
        window->navigator()->setHome(new AuthScope(*auth, new OrganizationScope(*organization, screen)));
        waitUntilLoaded();
        const year_month_day today{floor<days>(system_clock::now() + minutes(330))};
        screen->controller()->setFinancialYear(int(today.year()) - (today.month() < April ? 1 : 0) - 1);
        waitUntilLoaded();
        QCoreApplication::sendPostedEvents();
        (void)window->grab();
    }

    void waitUntilLoaded() const
    {
        QEventLoop loop;
        while (!screen->controller() || screen->controller()->isLoading() || !screen->controller()->hasReport())
            loop.processEvents(QEventLoop::WaitForMoreEvents);
    }

    QScrollBar *pageScroller() const
    {
        auto *page = screen->findChild<QScrollArea *>();
        return page ? page->verticalScrollBar() : nullptr;
    }
};

SignedInBusyStore &signedIn()
{
    static SignedInBusyStore store;
    return store;
}

GstReport parsedBusyYear()
{
    return GstReport::fromJson(parseJson(QByteArray::fromStdString(busyYear().reply)));
}

void parseBusyYear(benchmark::State &state)
{
    const QByteArray bytes = QByteArray::fromStdString(busyYear().reply);
    for (auto _ : state) {
        GstReport report = GstReport::fromJson(parseJson(bytes));
        benchmark::DoNotOptimize(report.sales.rows.size());
    }
    state.counters["replyMB"] = double(bytes.size()) / 1e6;
}

// The held report's rows put into every table again, and the window painted.
void fillAndPaint(benchmark::State &state)
{
    SignedInBusyStore &store = signedIn();
    state.counters["invoices"] = double(store.screen->gstController()->report()->sales.rows.size());
    for (auto _ : state) {
        Q_EMIT store.screen->controller()->changed();
        QCoreApplication::sendPostedEvents();
        const QPixmap frame = store.window->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
}

// One wheel step (three lines) down the page, painted.
void scrollStep(benchmark::State &state)
{
    SignedInBusyStore &store = signedIn();
    QScrollBar *scroller = store.pageScroller();
    if (!scroller || scroller->maximum() == 0) {
        state.SkipWithError("the page does not scroll");
        return;
    }
    scroller->setValue(scroller->maximum() / 3);
    for (auto _ : state) {
        if (scroller->value() + 3 * scroller->singleStep() > scroller->maximum())
            scroller->setValue(scroller->maximum() / 3);
        scroller->setValue(scroller->value() + 3 * scroller->singleStep());
        QCoreApplication::sendPostedEvents();
        const QPixmap frame = store.window->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
}

void pdfOf(benchmark::State &state, const GstReport &report)
{
    for (auto _ : state) {
        const QByteArray pdf = buildGstReportPdf(report);
        benchmark::DoNotOptimize(pdf.size());
    }
    state.counters["rows"] = double(report.sales.rows.size() + report.purchases.rows.size());
}

void pdf5000Rows(benchmark::State &state)
{
    GstReport report = parsedBusyYear();
    report.sales.rows = report.sales.rows.first(4'000);
    report.purchases.rows = report.purchases.rows.first(1'000);
    pdfOf(state, report);
}

void pdfBusyYear(benchmark::State &state)
{
    pdfOf(state, parsedBusyYear());
}

// The UI thread keeps turning while the year's PDF builds: the longest gap between two ticks of
// a 10 ms timer during the build.
void pdfLongestUiStall(benchmark::State &state)
{
    const GstReport report = parsedBusyYear();
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QTimer ticker;
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.restart());
        });
        sinceTick.start();
        ticker.start();
        const auto pdf = runTask(buildPdfOffThread([report] { return buildGstReportPdf(report); }), 60'000);
        ticker.stop();
        longest = std::max(longest, sinceTick.elapsed());
        if (!pdf.value) {
            state.SkipWithError("the PDF was not built");
            return;
        }
        benchmark::DoNotOptimize(pdf.value->size());
        state.counters["longestStallMs"] = double(longest);
    }
}

} // namespace

BENCHMARK(parseBusyYear)->Unit(benchmark::kMillisecond);
BENCHMARK(fillAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(scrollStep)->Unit(benchmark::kMillisecond);
BENCHMARK(pdf5000Rows)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(pdfBusyYear)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(pdfLongestUiStall)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
