#include "core/notifications/notifications_bootstrap.h"

QCoro::Task<> NotificationsBootstrap::maybeRequestPermission()
{
    co_return;
}
