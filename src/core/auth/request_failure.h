#pragma once

#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

class AuthController;

// Runs an authorised request whose reply is of no interest and gives the text a person sees for
// its failure, or none when it succeeded: the shape of every change a controller sends before it
// reloads.
QCoro::Task<std::optional<QString>> failureOfAuthorizedRequest(AuthController &auth,
                                                               std::function<QCoro::Task<>(QString token)> request);
