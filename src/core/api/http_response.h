#pragma once

#include <QByteArray>
#include <QList>

#include <utility>

// A complete reply: status, headers as received and the whole body, its content coding undone.
struct HttpResponse {
    int statusCode = 0;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first header of that name, compared without case; empty when absent.
    QByteArray header(const QByteArray &name) const;
};
