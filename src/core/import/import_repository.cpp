#include "core/import/import_repository.h"

#include "core/api/api_path.h"

namespace {

// The text after the last "/" or "\" of a file name.
QString baseName(const QString &fileName)
{
    const qsizetype cut = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    return fileName.mid(cut + 1);
}

QString mappingText(const ImportMapping &mapping)
{
    Json object = Json::object();
    for (const auto &[column, key] : mapping)
        object[QString::number(column).toStdString()] = toJson(key);
    return QString::fromUtf8(serializeJson(object));
}

// Coroutines get copies of everything, so the repository may go away while an upload runs.

QCoro::Task<ImportPreviewResult> uploadForPreview(ApiClient api, QString path, QString token, QByteArray bytes,
                                                  QString fileName)
{
    const Json reply = co_await api.postMultipart(path, token, std::move(bytes), std::move(fileName));
    co_return ImportPreviewResult::fromJson(reply);
}

QCoro::Task<ImportResult> uploadForImport(ApiClient api, QString path, QString token, QByteArray bytes,
                                          QString fileName, QList<std::pair<QString, QString>> fields)
{
    const Json reply = co_await api.postMultipart(path, token, std::move(bytes), std::move(fileName),
                                                  std::move(fields));
    co_return ImportResult::fromJson(reply);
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
    return uploadForPreview(m_api, path, std::move(bearerToken), std::move(fileBytes), baseName(fileName));
}

QCoro::Task<ImportResult> ImportRepository::apply(QString bearerToken, QString entity, QByteArray fileBytes,
                                                  QString fileName, ImportMapping mapping) const
{
    const QString path = ApiPath{QStringLiteral("import"), entity};
    QList<std::pair<QString, QString>> fields{{QStringLiteral("mapping"), mappingText(mapping)}};
    return uploadForImport(m_api, path, std::move(bearerToken), std::move(fileBytes), baseName(fileName),
                           std::move(fields));
}
