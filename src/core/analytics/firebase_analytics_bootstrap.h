#pragma once

#include <qcorotask.h>

// The start-up hook of the platform's own analytics service. The desktop has none, so it
// completes at once; it keeps its place in the start-up order.
class FirebaseAnalyticsBootstrap {
public:
    static QCoro::Task<> bootstrap();
};
