#pragma once

#include "core/api/json.h"

#include <QList>
#include <QString>

// One problem the back-end reported while importing; the row number is the back-end's own.
struct ImportRowError {
    qint64 row = 0;
    QString message;

    static ImportRowError fromJson(const Json &json);
    bool operator==(const ImportRowError &) const = default;
};

// The back-end's report of a finished import, and what the wizard hands back to its caller.
struct ImportResult {
    qint64 totalRows = 0;
    qint64 created = 0;
    qint64 updated = 0;
    qint64 failed = 0;
    QList<ImportRowError> errors;

    static ImportResult fromJson(const Json &json);
    // Whether the caller's list has anything new to show.
    bool changedRecords() const { return created > 0 || updated > 0; }
    bool operator==(const ImportResult &) const = default;
};
