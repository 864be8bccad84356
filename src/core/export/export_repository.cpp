#include "core/export/export_repository.h"

#include "core/api/query_string.h"
#include "core/api/record_requests.h"

ExportRepository::ExportRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QCoro::Task<QByteArray> ExportRepository::exportFile(QString bearerToken, QString dataset, QString formatWord) const
{
    const QByteArray mediaType =
        formatWord == QLatin1String("csv") ? ApiClient::csvMediaType() : ApiClient::xlsxMediaType();
    return m_api.getFile(path(dataset, formatWord), std::move(bearerToken), mediaType);
}

QCoro::Task<ExportTable> ExportRepository::exportTable(QString bearerToken, QString dataset) const
{
    return getRecord<ExportTable>(m_api, path(dataset, QStringLiteral("json")), std::move(bearerToken));
}

QString ExportRepository::path(const QString &dataset, const QString &formatWord)
{
    return QueryString().add(QStringLiteral("format"), formatWord).appendTo(QStringLiteral("/export/") + dataset);
}
