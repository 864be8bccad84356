#include "core/backup/backup_repository.h"

namespace {

// Takes copies of everything, so the repository may go away while the upload runs.
QCoro::Task<BackupRestoreResult> uploadBackup(ApiClient api, QString token, QByteArray bytes, QString fileName)
{
    const Json reply = co_await api.postMultipart(QStringLiteral("/backup/restore"), token, std::move(bytes),
                                                  std::move(fileName));
    co_return BackupRestoreResult::fromJson(reply);
}

} // namespace

BackupRepository::BackupRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QCoro::Task<QByteArray> BackupRepository::exportBackup(QString bearerToken) const
{
    return m_api.getBytes(QStringLiteral("/backup/export"), std::move(bearerToken));
}

QCoro::Task<BackupRestoreResult> BackupRepository::restoreBackup(QString bearerToken, QByteArray fileBytes,
                                                                 QString fileName) const
{
    return uploadBackup(m_api, std::move(bearerToken), std::move(fileBytes), std::move(fileName));
}
