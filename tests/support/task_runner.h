#pragma once

#include <QString>
#include <QTest>

#include <qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

// What became of a task run by runTask(): its value, or the exception it raised.
template <typename T>
struct TaskOutcome {
    bool finished = false;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;

    bool failed() const { return error != nullptr; }

    // A copy of the exception as E, or nothing when the task did not raise an E.
    template <typename E>
    std::optional<E> errorAs() const
    {
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const E &e) {
            return e;
        } catch (...) {
            return std::nullopt;
        }
    }

    // what() of a std::exception, or a placeholder.
    QString errorText() const
    {
        if (!error)
            return {};
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        } catch (...) {
            return QStringLiteral("<non-standard exception>");
        }
    }
};

namespace task_runner_detail {

template <typename T>
QCoro::Task<> capture(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->value = true;
        } else {
            outcome->value = co_await std::move(task);
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->finished = true;
}

} // namespace task_runner_detail

// Runs the event loop until the task completes (or timeoutMs passes) and returns its outcome.
// QtTest macros cannot run inside a coroutine, so tests check the outcome afterwards.
template <typename T>
TaskOutcome<T> runTask(QCoro::Task<T> task, int timeoutMs = 10000)
{
    auto outcome = std::make_shared<TaskOutcome<T>>();
    auto wrapper = task_runner_detail::capture(std::move(task), outcome);
    (void)QTest::qWaitFor([&] { return outcome->finished; }, timeoutMs);
    return *outcome;
}

// Starts a task without waiting; poll the returned outcome (e.g. with QTRY_VERIFY).
template <typename T>
std::shared_ptr<TaskOutcome<T>> startTask(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<TaskOutcome<T>>();
    task_runner_detail::capture(std::move(task), outcome);
    return outcome;
}

// A task that runs task and drops its value, for tables of calls that differ in their result type.
template <typename T>
QCoro::Task<> ignoring(QCoro::Task<T> task)
{
    co_await std::move(task);
}
