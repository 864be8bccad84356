#pragma once

#include "core/api/api_client.h"
#include "core/invoices/invoices_report.h"
#include "core/reports/report_period_selection.h"

#include <QString>
#include <QStringList>

#include <optional>

#include <qcorotask.h>

// The register's one request, GET /invoices: the period's whole IST days, then the type words
// and the search text when given.
class InvoicesRepository {
public:
    explicit InvoicesRepository(ApiClient api);

    // "/invoices?from=…&to=…", then "&type=" the words joined by "," when there are any and
    // "&search=" the text when it is not empty; every value form-encoded (":" as "%3A").
    static QString listPath(const ReportDayRange &days, const QStringList &types, const std::optional<QString> &search);

    QCoro::Task<InvoicesReport> list(QString token, ReportDayRange days, QStringList types,
                                     std::optional<QString> search) const;

private:
    ApiClient m_api;
};
