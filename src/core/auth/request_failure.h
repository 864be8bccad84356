#pragma once

#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>
#include <utility>

class AuthController;

// Runs an authorised request whose reply is of no interest and gives the text a person sees for
// its failure, or none when it succeeded: the shape of every change a controller sends before it
// reloads.
QCoro::Task<std::optional<QString>> failureOfAuthorizedRequest(AuthController &auth,
                                                               std::function<QCoro::Task<>(QString token)> request);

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
// a failure becomes the controller's error. False when it failed or the controller is gone.
template <typename Controller>
QCoro::Task<bool> changeThenReload(QPointer<Controller> controller, std::optional<QString> Controller::*error,
                                   AuthController &auth, std::function<QCoro::Task<>(QString token)> request)
{
    (controller->*error).reset();
    const std::optional<QString> failure = co_await failureOfAuthorizedRequest(auth, std::move(request));
    if (!controller)
        co_return false;
    if (failure) {
        controller->*error = failure;
        Q_EMIT controller->changed();
        co_return false;
    }
    co_await controller->load();
    co_return true;
}
