#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One request as the test server received it.
struct RecordedRequest {
    QString method;
    QString path;        // decoded path, without the query
    QByteArray target;   // the raw request target as sent on the wire, query included
    QByteArray rawQuery; // the part of the target after "?", as sent
    QList<QPair<QByteArray, QByteArray>> headers; // names as sent; httplib orders them by name
    QByteArray body;

    bool hasHeader(const QByteArray &name) const;
    QByteArray header(const QByteArray &name) const; // empty when absent
};
