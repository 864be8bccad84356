// The bulk invoice export of 100 bills of 8 lines over a test server on 127.0.0.1, on the real
// clock: from the start to the file's bytes. The argument is the server's delay before each
// invoice reply in milliseconds (0, and 80 for a hosted back-end's round trip). Counters:
// "sPerBill" (wall seconds a bill), "uiCpuMs" (UI-thread CPU of the whole export), "maxStallMs"
// (the longest gap between turns of the UI thread's event loop) and "maxStallCpuMs" (the most
// UI-thread CPU spent in one such gap: the stall without the waits for a core on a busy
// machine). Run with QT_QPA_PLATFORM=offscreen.
#include "core/api/api_client.h"
#include "core/api/json.h"
#include "core/api/resilient_client_io.h"
#include "core/auth/auth_controller.h"
#include "features/billing/bulk_invoice_export.h"
#include "platform/system/heap_tuning.h"
#include "platform/time/clock.h"
#include "support/in_memory_secure_store.h"
#include "support/task_runner.h"
#include "support/test_server.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <regex>
#include <thread>

namespace {

constexpr int bills = 100;

Json invoiceJson(const std::string &id)
{
    Json items = Json::array();
    for (int i = 1; i <= 8; ++i) {
        items.push_back(Json{{"id", id + "_" + std::to_string(i)}, {"productId", "prd_" + std::to_string(i)},
                             {"productName", "Product " + std::to_string(i) + ", 500 g pack"},
                             {"unitPriceAtSale", 120}, {"quantity", 2}, {"itemDiscountPercent", nullptr},
                             {"itemDiscountAmount", 0}, {"lineTotal", 240}, {"cgstPercent", 9},
                             {"sgstPercent", 9}, {"igstPercent", 0}, {"cgstAmount", 21.6}, {"sgstAmount", 21.6},
                             {"igstAmount", 0}, {"cessPercent", 0}, {"cessAmount", 0}});
    }
    const Json bill{{"id", id}, {"type", "SALE"}, {"invoiceNumber", "INV-" + id}, {"createdByName", "Ramesh Sharma"},
                    {"subtotal", 1920}, {"billDiscountAmount", 0}, {"taxableAmount", 1920}, {"cgstAmount", 172.8},
                    {"sgstAmount", 172.8}, {"igstAmount", 0}, {"cessAmount", 0}, {"glsAmount", 0},
                    {"roundingAdjustment", 0.4}, {"grandTotal", 2266}, {"paidAmount", 2266}, {"dueAmount", 0},
                    {"paymentStatus", "PAID"}, {"billDate", "2025-03-05T08:37:00.000Z"}, {"items", items},
                    {"payments", Json::array()}};
    return Json{{"bill", bill},
                {"organization",
                 {{"name", "Sharma General Store"}, {"address", "12 Station Road, Pune"},
                  {"gstin", "27ABCDE1234F1Z0"}, {"invoiceTheme", "classic"}}},
                {"customer", {{"name", "Salt & Spice Traders"}, {"gstin", "27AAACS1234L1ZF"}}}};
}

// A signed-in member on a test server that serves every bill's invoice after a delay.
struct ExportServer {
    std::atomic<int> delayMs = 0;
    TestServer server;
    InMemorySecureStore secrets;
    AuthController auth{AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), secrets};

    ExportServer()
    {
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in"})");
        server.setFallback([this](const httplib::Request &req, httplib::Response &res) {
            static const std::regex invoice(R"(/bills/(b[0-9]+)/invoice)");
            std::smatch m;
            if (!std::regex_match(req.path, m, invoice)) {
                res.status = 404;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
            res.set_content(invoiceJson(m[1].str()).dump(), "application/json");
        });
        secrets.values[AuthController::accessTokenKey] = QStringLiteral("tok");
        secrets.values[AuthController::refreshTokenKey] = QStringLiteral("refresh");
        runTask(auth.bootstrap());
    }
};

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Made in main, after the application and before the benchmarks, and gone before the application.
std::unique_ptr<ExportServer> exportServer;

void exportBills(benchmark::State &state)
{
    ExportServer &server = *exportServer;
    server.delayMs = int(state.range(0));
    QList<BulkExportBill> list;
    for (int i = 1; i <= bills; ++i)
        list.append({QStringLiteral("b%1").arg(i), QStringLiteral("INV-b%1").arg(i)});

    double cpuMs = 0;
    qint64 longest = 0;
    double longestCpuMs = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        BulkInvoiceExport exporter(server.auth, createResilientClient(), server.server.baseUrl(), Clock::system());
        QElapsedTimer sinceTick;
        double cpuAtTick = threadCpuMs();
        QTimer ticker;
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.restart());
            const double cpuNow = threadCpuMs();
            longestCpuMs = std::max(longestCpuMs, cpuNow - cpuAtTick);
            cpuAtTick = cpuNow;
        });
        const double cpuBefore = threadCpuMs();
        sinceTick.start();
        ticker.start();
        runTask(exporter.run(list), 600'000);
        ticker.stop();
        longest = std::max(longest, sinceTick.elapsed());
        cpuMs += threadCpuMs() - cpuBefore;
        if (!exporter.file() || exporter.file()->bills != bills) {
            state.SkipWithError("the export did not complete");
            return;
        }
        bytes = exporter.file()->bytes.size();
    }
    const double runs = double(state.iterations());
    state.counters["sPerBill"] = benchmark::Counter(double(bills) * runs, benchmark::Counter::kIsRate |
                                                                            benchmark::Counter::kInvert);
    state.counters["uiCpuMs"] = cpuMs / runs;
    state.counters["maxStallMs"] = double(longest);
    state.counters["maxStallCpuMs"] = longestCpuMs;
    state.counters["fileKB"] = double(bytes) / 1024;
}

} // namespace

BENCHMARK(exportBills)->Arg(0)->Arg(80)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The heap as the app sets it up.
    keepLargeBlocksInHeap();
    benchmark::Initialize(&argc, argv);
    exportServer = std::make_unique<ExportServer>();
    benchmark::RunSpecifiedBenchmarks();
    exportServer.reset();
    benchmark::Shutdown();
    return 0;
}
