#pragma once

#include <qcorotask.h>

#include <exception>
#include <optional>
#include <utility>

// A request's reply, or the failure it ended with.
template <typename T>
struct SettledRequest {
    std::optional<T> value;
    std::exception_ptr failure;
};

// Waits for a request that is already running and keeps its failure instead of raising it, so a
// load that starts several requests waits for every one and leaves none failing unreported.
template <typename T>
QCoro::Task<SettledRequest<T>> settleRequest(QCoro::Task<T> request)
{
    SettledRequest<T> settled;
    try {
        settled.value = co_await std::move(request);
    } catch (...) {
        settled.failure = std::current_exception();
    }
    co_return settled;
}
