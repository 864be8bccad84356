#pragma once

// The development back-end's demo store with its busy year (12,000 bills and 3,000 purchases over
// the previous financial year), and the owner signed in to it with a report screen of that year
// on a 1280×800 window. For the report benchmarks; run with QT_QPA_PLATFORM=offscreen.

#include "core/analytics/analytics_bootstrap.h"
#include "core/analytics/ga4_measurement_protocol_client.h"
#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/auth/auth_controller.h"
#include "core/organization/organization_controller.h"
#include "core/pdf/pdf_off_thread.h"
#include "core/reports/report_controller.h"
#include "core/session/store_session.h"
#include "dev_backend/dev_backend.h"
#include "dev_backend/reports/gst_ledger.h"
#include "dev_backend/server/gst_demo_seed.h"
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

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The first year of the financial year before the one that holds now, in India.
inline int busyFinancialYearStart()
{
    using namespace std::chrono;
    const year_month_day today{floor<days>(system_clock::now() + minutes(330))};
    return int(today.year()) - (today.month() < April ? 1 : 0) - 1;
}

// The busy financial year's first and last instants.
inline std::pair<devbackend::LedgerInstant, devbackend::LedgerInstant> busyFinancialYear()
{
    using namespace std::chrono;
    const int first = busyFinancialYearStart();
    return {sys_days(year(first) / April / 1) - minutes(330),
            sys_days(year(first + 1) / April / 1) - minutes(330) - milliseconds(1)};
}

// The demo store as the back-end serves it with the busy year.
inline devbackend::DemoStore busyYearStore()
{
    devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
    devbackend::seedGstr1Examples(store, std::chrono::system_clock::now());
    devbackend::seedBusyYear(store, std::chrono::system_clock::now());
    return store;
}

// The owner of a busy store, signed in over the back-end on 127.0.0.1, with Screen showing the
// busy financial year.
template <typename Screen>
struct BusyYearSession {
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
    Screen *screen = nullptr;

    explicit BusyYearSession(devbackend::DemoStore store)
    {
        using namespace std::chrono;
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
        screen = new Screen(*session);
        window->navigator()->setHome(new AuthScope(*auth, new OrganizationScope(*organization, screen)));
        waitUntilLoaded();
        // The year first, then the type: the load that the type starts is the year's.
        screen->controller()->setFinancialYear(busyFinancialYearStart());
        screen->controller()->setPeriodType(ReportPeriodType::financialYear);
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

    // The held report put into the screen again, and the window painted.
    void refillAndPaint() const
    {
        Q_EMIT screen->controller()->changed();
        paint();
    }

    void paint() const
    {
        QCoreApplication::sendPostedEvents();
        const QPixmap frame = window->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }

    // One wheel step (three lines) down the page, from a third of the way down, wrapping before
    // the end; false when the page does not scroll.
    bool scrollStep() const
    {
        QScrollBar *scroller = pageScroller();
        if (!scroller || scroller->maximum() == 0)
            return false;
        if (scroller->value() < scroller->maximum() / 3
            || scroller->value() + 3 * scroller->singleStep() > scroller->maximum())
            scroller->setValue(scroller->maximum() / 3);
        scroller->setValue(scroller->value() + 3 * scroller->singleStep());
        return true;
    }

    QScrollBar *pageScroller() const
    {
        auto *page = screen->template findChild<QScrollArea *>();
        return page ? page->verticalScrollBar() : nullptr;
    }
};

// The longest gap between two ticks of a 10 ms timer on the UI thread while build runs off it,
// in milliseconds; none when the PDF was not built.
inline std::optional<qint64> longestUiStallWhileBuilding(std::function<QByteArray()> build)
{
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
    sinceTick.start();
    ticker.start();
    const auto pdf = runTask(buildPdfOffThread(std::move(build)), 60'000);
    ticker.stop();
    longest = std::max(longest, sinceTick.elapsed());
    if (!pdf.value || pdf.value->isEmpty())
        return std::nullopt;
    return longest;
}
