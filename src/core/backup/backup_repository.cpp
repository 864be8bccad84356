#include "core/backup/backup_repository.h"

#include "core/api/record_requests.h"

BackupRepository::BackupRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QCoro::Task<QByteArray> BackupRepository::exportBackup(QString bearerToken) const
{
    return m_api.getBytes(QStringLiteral("/backup/export"), std::move(bearerToken));
}

QCoro::Task<BackupCheckResult> BackupRepository::checkBackup(QString bearerToken, QByteArray fileBytes,
                                                             QString fileName) const
{
    return postFileRecord<BackupCheckResult>(m_api, QStringLiteral("/backup/check"), std::move(bearerToken),
                                             std::move(fileBytes), std::move(fileName));
}

QCoro::Task<BackupRestoreResult> BackupRepository::restoreBackup(QString bearerToken, QByteArray fileBytes,
                                                                 QString fileName, QString idempotencyKey) const
{
    return postFileRecord<BackupRestoreResult>(m_api, QStringLiteral("/backup/restore"), std::move(bearerToken),
                                               std::move(fileBytes), std::move(fileName), {},
                                               std::move(idempotencyKey));
}
