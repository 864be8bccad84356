#pragma once

#include "platform/errors/app_error.h"

#include <QString>

#include <qcorotask.h>

#include <optional>

// The failure of the credential store (no keyring, access refused).
class SecureStoreError : public AppError {
public:
    using AppError::AppError;
};

// Strings kept in the platform's protected credential storage.
// Reads of a missing key yield nothing; every other failure raises SecureStoreError.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};
