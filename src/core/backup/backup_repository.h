#pragma once

#include "core/api/api_client.h"
#include "core/backup/backup_check_result.h"
#include "core/backup/backup_restore_result.h"

#include <QByteArray>
#include <QString>

// The "/backup" family: the whole store as one file of the back-end's own format, and that file
// sent back to replace the store's data. The client never looks inside the file: it saves and
// uploads the bytes as they are.
//
// Failures: ApiException for a reply outside 2xx; TypeError for a check or restore reply of another
// shape.
class BackupRepository {
public:
    explicit BackupRepository(ApiClient api);

    QCoro::Task<QByteArray> exportBackup(QString bearerToken) const;
    // Has the back-end open the file as a restore would, changing nothing: ApiException with the
    // restore's own words for a file it would refuse.
    QCoro::Task<BackupCheckResult> checkBackup(QString bearerToken, QByteArray fileBytes, QString fileName) const;
    // One part "file" under fileName, as picked.
    QCoro::Task<BackupRestoreResult> restoreBackup(QString bearerToken, QByteArray fileBytes, QString fileName,
                                                    QString idempotencyKey) const;

private:
    ApiClient m_api;
};
