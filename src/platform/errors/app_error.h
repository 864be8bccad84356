#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The common base of the client's own errors: a user-readable message, also given by what() in UTF-8.
class AppError : public std::exception {
public:
    explicit AppError(QString message);

    QString message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
