#pragma once

#include "core/api/request_deadline.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

// A multipart/form-data POST: text fields in order, then one file part.
struct MultipartRequest {
    struct File {
        QString fieldName;
        QString fileName;
        QByteArray contentType;
        QByteArray bytes;
    };

    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QList<std::pair<QString, QString>> fields;
    File file;
    // The whole exchange ends within this, the upload and the reply included.
    int deadlineMs = RequestDeadline::fileMs;
};
