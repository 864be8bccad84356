#pragma once

#include "core/api/json.h"
#include "core/common/user_error_text.h"

#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

class AuthController;

// Runs an authorised request whose reply is of no interest and gives its failure, or none when it
// succeeded: the shape of every change a controller sends before it reloads.
QCoro::Task<std::optional<std::exception_ptr>>
failureOfAuthorizedRequest(AuthController &auth, std::function<QCoro::Task<>(QString token)> request);

// Sends a change whose reply is of no interest and answers true once it is done: the shape of a
// change that answers, for a caller that waits for a reply.
QCoro::Task<bool> trueOnceDone(std::function<QCoro::Task<>(QString token)> change, QString token);

// Calls `method` on a copy of `object` and drops the reply: a change whose result is not used
// because the caller reloads. The copy lives in this frame, so the call outlives its caller's.
template <typename Object, typename Method, typename... Args>
QCoro::Task<> callIgnoringReply(Object object, Method method, Args... args)
{
    co_await (object.*method)(std::move(args)...);
}

// A controller's change: clears its error, sends the request and, once it succeeded, reloads;
// a failure becomes the controller's error (and, for an edit refused because its record changed
// since it was read, the record as it now stands becomes staleCurrent, when given). False when it
// failed or the controller is gone.
template <typename Controller>
QCoro::Task<bool> changeThenReload(QPointer<Controller> controller, std::optional<QString> Controller::*error,
                                   AuthController &auth, std::function<QCoro::Task<>(QString token)> request,
                                   std::optional<Json> Controller::*staleCurrent = nullptr)
{
    (controller->*error).reset();
    if (staleCurrent)
        (controller->*staleCurrent).reset();
    const std::optional<std::exception_ptr> failure = co_await failureOfAuthorizedRequest(auth, std::move(request));
    if (!controller)
        co_return false;
    if (failure) {
        controller->*error = userErrorText(*failure);
        if (staleCurrent)
            controller->*staleCurrent = currentRecordOfStaleEdit(*failure);
        Q_EMIT controller->changed();
        co_return false;
    }
    co_await controller->load();
    co_return true;
}
