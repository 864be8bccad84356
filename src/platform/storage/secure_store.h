#pragma once

#include <QString>

#include <qcorotask.h>

#include <exception>
#include <optional>

// The failure of the credential store (no keyring, access refused).
class SecureStoreError : public std::exception {
public:
    explicit SecureStoreError(QString message);

    const char *what() const noexcept override;
    QString message() const { return m_message; }

private:
    QString m_message;
    QByteArray m_what;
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
