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
// exactly as the back-end wrote it, whatever its charset. Keys of the report's own (an account, a
// party type) go before the period, or make the whole query of a report without one.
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
        return getReport(std::move(token), days, ReportQueryItems());
    }
    QCoro::Task<QByteArray> exportCsv(QString token, std::optional<ReportDayRange> days) const
    {
        return exportCsv(std::move(token), days, ReportQueryItems());
    }
    QCoro::Task<QByteArray> exportXlsx(QString token, std::optional<ReportDayRange> days) const
    {
        return exportXlsx(std::move(token), days, ReportQueryItems());
    }

    // The same requests with the report's own keys in the query.
    QCoro::Task<Record> getReport(QString token, std::optional<ReportDayRange> days, const ReportQueryItems &keys) const
    {
        return getRecord<Record>(m_api, withQuery(m_path, days, keys), token);
    }
    QCoro::Task<QByteArray> exportCsv(QString token, std::optional<ReportDayRange> days,
                                      const ReportQueryItems &keys) const
    {
        return m_api.getFile(withQuery(m_path + QStringLiteral("/export.csv"), days, keys), token, ApiClient::csvMediaType());
    }
    QCoro::Task<QByteArray> exportXlsx(QString token, std::optional<ReportDayRange> days,
                                       const ReportQueryItems &keys) const
    {
        return m_api.getFile(withQuery(m_path + QStringLiteral("/export.xlsx"), days, keys), token,
                             ApiClient::xlsxMediaType());
    }

private:
    static QString withQuery(const QString &path, const std::optional<ReportDayRange> &days,
                             const ReportQueryItems &keys)
    {
        return days ? reportPeriodPath(path, *days, keys) : reportQueryPath(path, keys);
    }

    ApiClient m_api;
    QString m_path;
};
