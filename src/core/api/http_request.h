#pragma once

#include "core/api/request_deadline.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <utility>

// One plain HTTP request, kept whole so that it can be sent again byte for byte.
struct HttpRequest {
    QByteArray method;
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers; // sent in this order
    QByteArray body;
    // The whole exchange ends within this, reply included.
    int deadlineMs = RequestDeadline::callMs;
};
