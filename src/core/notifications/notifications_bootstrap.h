#pragma once

#include <qcorotask.h>

// Asks for permission to show push notifications where the platform has them. The desktop
// has none, so it completes at once; the shell keeps calling it at its place after start-up.
class NotificationsBootstrap {
public:
    static QCoro::Task<> maybeRequestPermission();
};
