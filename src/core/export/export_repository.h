#pragma once

#include "core/api/api_client.h"
#include "core/export/export_table.h"

#include <QByteArray>
#include <QString>

// The "/export" family: one of the store's datasets ("products", "customers", "bills",
// "expenses") as the back-end's CSV or Excel file, or as a table for a PDF made here. The files
// come back as the bytes received, so they are saved exactly as the back-end wrote them.
//
// Failures: ApiException for a reply outside 2xx; TypeError or FormatError for a table that does
// not parse; UnexpectedFileError for a file of another type (a proxy's web page with status 200).
class ExportRepository {
public:
    explicit ExportRepository(ApiClient api);

    // formatWord is "csv" or "xlsx".
    QCoro::Task<QByteArray> exportFile(QString bearerToken, QString dataset, QString formatWord) const;
    QCoro::Task<ExportTable> exportTable(QString bearerToken, QString dataset) const;

    // "/export/<dataset>?format=<word>", the query encoded; the dataset words go as they are.
    static QString path(const QString &dataset, const QString &formatWord);

private:
    ApiClient m_api;
};
