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

    // The request this failure came from ("GET /bills?page=…", its query values left out), for
    // the log; empty when it came from none. Set on the way up by the layer that sent it.
    const QString &requestLine() const { return m_requestLine; }
    void setRequestLine(QString line) { m_requestLine = std::move(line); }

private:
    QString m_message;
    QByteArray m_utf8;
    QString m_requestLine;
};
