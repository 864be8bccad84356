#include "core/auth/request_failure.h"

#include "core/auth/auth_controller.h"
#include "core/common/user_error_text.h"

QCoro::Task<bool> trueOnceDone(std::function<QCoro::Task<>(QString token)> change, QString token)
{
    co_await change(std::move(token));
    co_return true;
}

QCoro::Task<std::optional<QString>> failureOfAuthorizedRequest(AuthController &auth,
                                                               std::function<QCoro::Task<>(QString token)> request)
{
    try {
        co_await auth.authorizedRequest(std::move(request));
    } catch (...) {
        co_return userErrorText(std::current_exception());
    }
    co_return std::nullopt;
}
