#pragma once

#include "owner_backend.h"
#include "support/reply_json.h"

#include <chrono>
#include <mutex>
#include <string>

// The owner's back-end on a day of its own, far from the demo data, and the GST reports of days
// asked for as the client asks for them.

using GstDayInstant = devbackend::DemoStore::TimePoint;

// Moves the back-end's clock to 11:30 in India on day ("2019-07-20"); the owner's token stays
// good whatever the day.
inline void setIstDay(OwnerBackend &b, const std::string &day)
{
    const GstDayInstant at = *devbackend::parseInstant(day + "T06:00:00Z");
    b.backend->setNow([at] { return at; });
    const std::unique_lock accounts = b.backend->lockAccounts();
    b.backend->store().accessTokens["shop"].expiresAt = GstDayInstant::max();
}

inline std::string productNamed(OwnerBackend &b, const std::string &name)
{
    const std::unique_lock storeLock = b.backend->lockStore("org_1");
    for (const auto &product : b.backend->store().catalogs["org_1"].products) {
        if (product.name == name)
            return product.id;
    }
    return {};
}

// The period query of the IST days first..last.
inline std::string daysQuery(const std::string &first, const std::string &last)
{
    const GstDayInstant from = *devbackend::parseInstant(first + "T00:00:00Z") - std::chrono::minutes(330);
    const GstDayInstant to = *devbackend::parseInstant(last + "T00:00:00Z") + std::chrono::days(1)
                             - std::chrono::minutes(330) - std::chrono::milliseconds(1);
    return "?from=" + devbackend::isoInstant(from) + "&to=" + devbackend::isoInstant(to);
}

inline devbackend::Json reportOf(OwnerBackend &b, const std::string &path, const std::string &first,
                                 const std::string &last)
{
    return parsed(b.get(path + daysQuery(first, last)));
}

inline std::string csvOf(OwnerBackend &b, const std::string &path, const std::string &first, const std::string &last)
{
    return b.get(path + "/export.csv" + daysQuery(first, last))->body;
}

