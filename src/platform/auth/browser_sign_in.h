#pragma once

#include "platform/errors/app_error.h"

#include <QString>
#include <QUrl>

#include <qcorotask.h>

// The browser sign-in ended without a redirect: time-out, or the port could not be opened.
class BrowserSignInError : public AppError {
public:
    using AppError::AppError;
};

// Opens an authorisation page in the system browser and waits for its redirect to a
// loopback address.
class BrowserSignIn {
public:
    virtual ~BrowserSignIn() = default;

    // Listens on the callback's port of the loopback address, opens url in the browser and
    // returns the full URL of the first GET of the callback's path whose query carries state;
    // every other request to the port is refused and the wait goes on. Raises
    // BrowserSignInError when it gives up.
    virtual QCoro::Task<QUrl> authenticate(QUrl url, QUrl callback, QString state) = 0;
};
