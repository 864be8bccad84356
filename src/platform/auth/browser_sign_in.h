#pragma once

#include <QString>
#include <QUrl>

#include <qcorotask.h>

#include <exception>

// The browser sign-in ended without a redirect: time-out, or the port could not be opened.
class BrowserSignInError : public std::exception {
public:
    explicit BrowserSignInError(QString message);

    const char *what() const noexcept override;
    QString message() const { return m_message; }

private:
    QString m_message;
    QByteArray m_what;
};

// Opens an authorisation page in the system browser and waits for its redirect to a
// loopback address.
class BrowserSignIn {
public:
    virtual ~BrowserSignIn() = default;

    // Listens on the callback's port of the loopback address, opens url in the browser and
    // returns the full URL of the first request that reaches the port. Raises
    // BrowserSignInError when it gives up.
    virtual QCoro::Task<QUrl> authenticate(QUrl url, QUrl callback) = 0;
};
