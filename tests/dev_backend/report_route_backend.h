#pragma once

#include "dev_backend/dev_backend.h"
#include "dev_backend/server/gst_demo_seed.h"
#include "support/reply_json.h"

#include <httplib.h>

#include <QTest>

#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// The demo back-end, optionally with the busy year, called over HTTP with the owner's token "shop",
// "manager" for the store manager (sales reports only) and "partner" for a member of another
// store with no report rights. Reports are asked for whole IST days, as the client asks.
struct ReportRouteBackend {
    std::unique_ptr<devbackend::DevBackend> backend;
    std::unique_ptr<httplib::Client> client;

    explicit ReportRouteBackend(bool busyYear = false)
        : ReportRouteBackend(demoStore(busyYear))
    {
    }

    // The back-end over a store the test seeded itself.
    explicit ReportRouteBackend(devbackend::DemoStore store)
    {
        using namespace std::chrono_literals;
        backend = std::make_unique<devbackend::DevBackend>(std::move(store));
        backend->setLogger([](const std::string &) {});
        client = std::make_unique<httplib::Client>("127.0.0.1", backend->start());
        client->set_url_encode(false);
        // A busy year's report takes a while on a loaded machine.
        client->set_read_timeout(120, 0);
        const std::unique_lock accounts = backend->lockAccounts();
        backend->store().accessTokens["shop"] = {"usr_1", "org_1", backend->now() + 1h};
        backend->store().accessTokens["manager"] = {"usr_5", "org_1", backend->now() + 1h};
        backend->store().accessTokens["partner"] = {"usr_2", "org_4", backend->now() + 1h};
    }

    static devbackend::DemoStore demoStore(bool busyYear)
    {
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        if (busyYear)
            devbackend::seedBusyYear(store, std::chrono::system_clock::now());
        return store;
    }

    // The query of IST days first..last: 00:00 IST of first to 23:59:59.999 IST of last.
    static std::string dayQuery(std::chrono::sys_days first, std::chrono::sys_days last)
    {
        using namespace std::chrono;
        return "?from=" + devbackend::isoInstant(first - minutes(330)) +
               "&to=" + devbackend::isoInstant(last + days(1) - minutes(330) - milliseconds(1));
    }

    static std::chrono::sys_days istToday()
    {
        using namespace std::chrono;
        return floor<days>(system_clock::now() + minutes(330));
    }

    // The financial year that holds today, or the one before.
    static int financialYear(bool previous)
    {
        using namespace std::chrono;
        const year_month_day today{istToday()};
        return int(today.year()) - (today.month() < April ? 1 : 0) - (previous ? 1 : 0);
    }

    // A month, a quarter and the whole of a financial year (the month and quarter that hold today
    // in the current year, the first ones in an earlier year), each as first and last day.
    static std::vector<std::pair<std::chrono::sys_days, std::chrono::sys_days>> periodsOf(int financialYearStart)
    {
        using namespace std::chrono;
        const sys_days yearStart = sys_days(year(financialYearStart) / April / 1);
        const sys_days yearEnd = sys_days(year(financialYearStart + 1) / April / 1) - days(1);
        const sys_days today = istToday();
        const bool current = today >= yearStart && today <= yearEnd;
        const year_month_day anchor{current ? today : yearStart};
        const year_month month = anchor.year() / anchor.month();
        const int quarter = ((unsigned(anchor.month()) + 8) % 12) / 3; // April-June is 0
        const year_month quarterStart = year(financialYearStart) / April + months(quarter * 3);
        return {{sys_days(month / 1), sys_days(month / last)},
                {sys_days(quarterStart / 1), sys_days((quarterStart + months(2)) / last)},
                {yearStart, yearEnd}};
    }

    httplib::Result get(const std::string &target, const std::string &token = "shop")
    {
        return client->Get(target.c_str(), {{"Authorization", "Bearer " + token}});
    }

    // The report's JSON, or a discarded value (with a warning naming the status) when it is not 200.
    devbackend::Json json(const std::string &target)
    {
        const auto res = get(target);
        if (!res || res->status != 200) {
            qWarning("GET %s: %d", target.c_str(), res ? res->status : -1);
            return devbackend::Json(devbackend::Json::value_t::discarded);
        }
        return parsed(res);
    }
};

// Amounts in paise and quantities in thousandths, so sums compare exactly.
inline long long routePaise(const devbackend::Json &value)
{
    return std::llround(value.get<double>() * 100);
}

inline long long routeMilli(const devbackend::Json &value)
{
    return std::llround(value.get<double>() * 1000);
}
