#pragma once

#include "platform/errors/app_error.h"

// A view looked up a scope (the sign-in or store controller) where none encloses it: a
// programming error, reported to the caller instead of ending the process.
class MissingScopeError : public AppError {
public:
    using AppError::AppError;
};
