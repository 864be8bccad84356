#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A value that Code 128 cannot carry; the message is the encoder's.
class Code128Error : public std::exception {
public:
    explicit Code128Error(QString message);

    const char *what() const noexcept override;
    QString message() const { return m_message; }

private:
    QString m_message;
    QByteArray m_what;
};
