#pragma once

#include "platform/errors/app_error.h"

// A value that Code 128 cannot carry; the message is the encoder's.
class Code128Error : public AppError {
public:
    using AppError::AppError;
};
