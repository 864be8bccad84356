#pragma once

#include "platform/errors/app_error.h"

// Text that is not what it claims to be: a body that is not JSON or not valid in its
// charset, or a value that cannot be written as JSON (a non-finite number).
class FormatError : public AppError {
public:
    using AppError::AppError;
};
