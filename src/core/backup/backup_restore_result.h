#pragma once

#include "core/api/json.h"

#include <QMap>
#include <QString>

// What a restore put back: a count per kind of record. The kinds are the back-end's words and are
// never shown; only the total is.
struct BackupRestoreResult {
    QMap<QString, qint64> restoredCounts;

    qint64 totalRows() const;

    // Raises TypeError when "restoredCounts" is missing, not an object, or holds a value that is
    // not a JSON integer (2.0 included).
    static BackupRestoreResult fromJson(const Json &json);
};
