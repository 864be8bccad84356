#pragma once

#include "core/api/json.h"

#include <QDateTime>

// What the back-end read in a backup file it would restore: when the backup was taken.
struct BackupCheckResult {
    QDateTime takenAt;

    // TypeError when "takenAt" is missing or not text, FormatError when it is not an instant.
    static BackupCheckResult fromJson(const Json &json);
};
