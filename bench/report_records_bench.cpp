// The busy year of the development back-end (12,000 bills with their product names, 3,000
// purchases) read as the client reads it: the sales register's reply and the day book's (about
// 15,000 entries) parsed into their records. The replies are fetched once from the in-process
// back-end; each iteration decodes the bytes and builds the record.

#include "core/api/json.h"
#include "core/reports/sales_purchase_report_models.h"
#include "dev_backend/dev_backend.h"
#include "dev_backend/server/gst_demo_seed.h"

#include <benchmark/benchmark.h>

#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace std::chrono;

// The busy year's replies, fetched over HTTP from the back-end that made them.
struct BusyYearReplies {
    std::string salesRegister;
    std::string dayBook;

    BusyYearReplies()
    {
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        devbackend::seedBusyYear(store, system_clock::now());
        store.accessTokens["bench"] = {"usr_1", "org_1", system_clock::now() + hours(1)};
        devbackend::DevBackend backend(std::move(store));
        backend.setLogger([](const std::string &) {});
        httplib::Client client("127.0.0.1", backend.start());
        client.set_read_timeout(300, 0);
        const year_month_day today{floor<days>(system_clock::now() + minutes(330))};
        const int busyYear = int(today.year()) - (today.month() < April ? 1 : 0) - 1;
        const std::string query = "?from=" + devbackend::isoInstant(sys_days(year(busyYear) / April / 1) - minutes(330)) +
                                  "&to=" +
                                  devbackend::isoInstant(sys_days(year(busyYear + 1) / April / 1) - minutes(330) -
                                                         milliseconds(1));
        const httplib::Headers headers{{"Authorization", "Bearer bench"}};
        if (const auto res = client.Get("/reports/sales-register" + query, headers); res && res->status == 200)
            salesRegister = res->body;
        if (const auto res = client.Get("/reports/day-book" + query, headers); res && res->status == 200)
            dayBook = res->body;
    }
};

const BusyYearReplies &busyYearReplies()
{
    static const BusyYearReplies replies;
    return replies;
}

void parseSalesRegister(benchmark::State &state)
{
    const QByteArray bytes = QByteArray::fromStdString(busyYearReplies().salesRegister);
    if (bytes.isEmpty()) {
        state.SkipWithError("no sales register");
        return;
    }
    for (auto _ : state) {
        const SalesRegisterReport report = SalesRegisterReport::fromJson(parseJson(bytes));
        benchmark::DoNotOptimize(report.rows.size());
        state.counters["rows"] = double(report.rows.size());
    }
    state.counters["replyKB"] = double(bytes.size()) / 1024;
}

void parseDayBook(benchmark::State &state)
{
    const QByteArray bytes = QByteArray::fromStdString(busyYearReplies().dayBook);
    if (bytes.isEmpty()) {
        state.SkipWithError("no day book");
        return;
    }
    for (auto _ : state) {
        const DayBookReport report = DayBookReport::fromJson(parseJson(bytes));
        benchmark::DoNotOptimize(report.entries.size());
        state.counters["entries"] = double(report.entries.size());
    }
    state.counters["replyKB"] = double(bytes.size()) / 1024;
}

} // namespace

BENCHMARK(parseSalesRegister)->Unit(benchmark::kMillisecond);
BENCHMARK(parseDayBook)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
