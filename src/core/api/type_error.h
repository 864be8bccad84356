#pragma once

#include "platform/errors/app_error.h"

// JSON of the wrong shape: an array where an object belongs, text where a number
// belongs, a required member that is missing or null.
class TypeError : public AppError {
public:
    using AppError::AppError;
};
