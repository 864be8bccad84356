#pragma once

#include "core/api/api_client.h"
#include "core/api/record_requests.h"
#include "core/reports/report_period_query.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The three requests of one report path: the report itself, parsed as Record, and the
// back-end's CSV and Excel renderings of it, all three with the same query (none for a report
// that covers no period). The exports come back as the bytes received: the CSV is saved
// exactly as the back-end wrote it, whatever its charset.
template <typename Record>
class ReportRepository {
public:
    using RecordType = Record;

    ReportRepository(ApiClient api, QString path)
        : m_api(std::move(api))
        , m_path(std::move(path))
    {
    }

    const QString &path() const { return m_path; }

    QCoro::Task<Record> getReport(QString token, std::optional<ReportDayRange> days) const
    {
        return getRecord<Record>(m_api, withQuery(m_path, days), token);
    }
    QCoro::Task<QByteArray> exportCsv(QString token, std::optional<ReportDayRange> days) const
    {
        return m_api.getBytes(withQuery(m_path + QStringLiteral("/export.csv"), days), token);
    }
    QCoro::Task<QByteArray> exportXlsx(QString token, std::optional<ReportDayRange> days) const
    {
        return m_api.getBytes(withQuery(m_path + QStringLiteral("/export.xlsx"), days), token);
    }

private:
    static QString withQuery(const QString &path, const std::optional<ReportDayRange> &days)
    {
        return days ? reportPeriodPath(path, *days) : path;
    }

    ApiClient m_api;
    QString m_path;
};
