/*
 * Sends a bulk import to the server as two uploads of the same file: preview reports what it holds
 * and suggests a mapping, apply imports it with the mapping chosen. Both build their path from the
 * entity, cut the file name to its last part and hand the bytes to postFileRecord, which yields
 * the typed result.
 */
#include "core/import/import_repository.h"

#include "core/api/api_path.h"
#include "core/api/record_requests.h"

namespace {

// The text after the last "/" or "\" of a file name.
QString baseName(const QString &fileName)
{
    // lastIndexOf gives -1 for an absent separator, so a bare name is kept whole from position 0;
    // for "C:\a/b.csv" the larger index is 4 and "b.csv" remains.
    const qsizetype cut = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    return fileName.mid(cut + 1);
}

// Column numbers become strings because JSON member names must be; a column listed twice keeps its
// last key.
QString mappingText(const ImportMapping &mapping)
{
    Json object = Json::object();
    for (const auto &[column, key] : mapping)
        object[QString::number(column).toStdString()] = toJson(key);
    return QString::fromUtf8(serializeJson(object));
}

} // namespace

ImportRepository::ImportRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QCoro::Task<ImportPreviewResult> ImportRepository::preview(QString bearerToken, QString entity, QByteArray fileBytes,
                                                           QString fileName) const
{
    const QString path = ApiPath{QStringLiteral("import"), entity, QStringLiteral("preview")};
    return postFileRecord<ImportPreviewResult>(m_api, path, std::move(bearerToken), std::move(fileBytes),
                                               baseName(fileName));
}

QCoro::Task<ImportResult> ImportRepository::apply(QString bearerToken, QString entity, QByteArray fileBytes,
                                                  QString fileName, ImportMapping mapping,
                                                  QString idempotencyKey) const
{
    const QString path = ApiPath{QStringLiteral("import"), entity};
    QList<std::pair<QString, QString>> fields{{QStringLiteral("mapping"), mappingText(mapping)}};
    return postFileRecord<ImportResult>(m_api, path, std::move(bearerToken), std::move(fileBytes), baseName(fileName),
                                        std::move(fields), std::move(idempotencyKey));
}
