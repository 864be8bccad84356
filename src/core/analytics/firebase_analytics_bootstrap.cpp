/*
 * Completes at once, so a caller awaiting it simply continues.
 */
#include "core/analytics/firebase_analytics_bootstrap.h"

QCoro::Task<> FirebaseAnalyticsBootstrap::bootstrap()
{
    co_return;
}
