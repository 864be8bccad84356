#pragma once

#include "platform/errors/app_error.h"

// An operation called in a state that does not allow it, such as an authorised call
// made while signed out.
class StateError : public AppError {
public:
    using AppError::AppError;
};
