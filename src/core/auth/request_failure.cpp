#include "core/auth/request_failure.h"

#include "core/auth/auth_controller.h"

QCoro::Task<bool> trueOnceDone(std::function<QCoro::Task<>(QString token)> change, QString token)
{
    co_await change(std::move(token));
    co_return true;
}

QCoro::Task<std::optional<std::exception_ptr>>
failureOfAuthorizedRequest(AuthController &auth, std::function<QCoro::Task<>(QString token)> request)
{
    try {
        co_await auth.authorizedRequest(std::move(request));
    } catch (...) {
        // Spelt out: a bare exception_ptr would be taken for one the task itself raised.
        co_return std::optional<std::exception_ptr>(std::current_exception());
    }
    co_return std::nullopt;
}
