#pragma once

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
};
