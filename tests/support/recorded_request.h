#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One request as the test server received it.
struct RecordedRequest {
    // One part of a multipart/form-data body.
    struct Part {
        QString name;
        QString fileName;
        QByteArray contentType;
        QByteArray content;
    };


    QString method;
    QString path;        // decoded path, without the query
    QByteArray target;   // the raw request target as sent on the wire, query included
    QByteArray rawQuery; // the part of the target after "?", as sent
    QList<QPair<QByteArray, QByteArray>> headers; // names as sent; httplib orders them by name
    QByteArray body;        // empty for a multipart form, whose parts are below
    QList<Part> parts;      // multipart/form-data parts in the order sent

    bool hasHeader(const QByteArray &name) const;
    QByteArray header(const QByteArray &name) const; // empty when absent
};
