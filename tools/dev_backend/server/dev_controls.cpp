#include "dev_backend/server/dev_controls.h"

#include <algorithm>
#include <vector>

namespace devbackend {

namespace {

std::vector<std::string_view> segments(std::string_view path)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = path.find('/', start);
        parts.push_back(path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts;
}

} // namespace

void DevControls::change(const Settings &settings, bool reset)
{
    std::lock_guard lock(m_mutex);
    if (reset) {
        m_latencies.clear();
        m_failures.clear();
        m_cuts.clear();
    }
    for (const auto &[route, latency] : settings.latencies)
        m_latencies[route] = latency;
    for (const auto &[route, failure] : settings.failures)
        m_failures[route] = Counted{failure, 0};
    for (const auto &[route, nth] : settings.cuts)
        m_cuts[route] = Cut{nth, 0};
}

std::chrono::milliseconds DevControls::latencyOf(std::string_view method, std::string_view path) const
{
    std::lock_guard lock(m_mutex);
    std::chrono::milliseconds latency{0};
    for (const auto &[route, ms] : m_latencies) {
        if (matches(route, method, path))
            latency = std::max(latency, ms);
    }
    return latency;
}

std::optional<RouteAccess::Refusal> DevControls::failureOf(const std::string &method, const std::string &path)
{
    std::lock_guard lock(m_mutex);
    std::optional<RouteAccess::Refusal> refusal;
    for (auto &[route, counted] : m_failures) {
        if (!matches(route, method, path))
            continue;
        const Failure &failure = counted.failure;
        ++counted.seen;
        if (counted.seen == failure.nth || (failure.repeat && counted.seen % failure.nth == 0))
            refusal = RouteAccess::Refusal{failure.status, failure.status == 429
                                                               ? "Too many requests. Please wait a moment."
                                                               : "The service failed on purpose (development control)."};
    }
    return refusal;
}

bool DevControls::cutsReply(const std::string &method, const std::string &path)
{
    std::lock_guard lock(m_mutex);
    bool cut = false;
    for (auto &[route, rule] : m_cuts) {
        if (matches(route, method, path) && ++rule.seen == rule.nth)
            cut = true;
    }
    return cut;
}

bool DevControls::matches(std::string_view route, std::string_view method, std::string_view path)
{
    const std::size_t space = route.find(' ');
    if (space == std::string_view::npos || route.substr(0, space) != method)
        return false;
    const auto wanted = segments(route.substr(space + 1));
    const auto actual = segments(path);
    if (wanted.size() != actual.size())
        return false;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i] != "*" && wanted[i] != actual[i])
            return false;
    }
    return true;
}

} // namespace devbackend
