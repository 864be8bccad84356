#include "core/invoices/invoices_repository.h"

#include "core/api/record_requests.h"
#include "core/common/json_date_time.h"
#include "core/reports/report_period_query.h"

InvoicesRepository::InvoicesRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QString InvoicesRepository::listPath(const ReportDayRange &days, const QStringList &types,
                                     const std::optional<QString> &search)
{
    const auto [from, to] = reportDayBounds(days);
    ReportQueryItems items{{QStringLiteral("from"), jsonDateTimeText(from)}, {QStringLiteral("to"), jsonDateTimeText(to)}};
    if (!types.isEmpty())
        items.append({QStringLiteral("type"), types.join(QLatin1Char(','))});
    if (search && !search->isEmpty())
        items.append({QStringLiteral("search"), *search});
    return reportQueryPath(QStringLiteral("/invoices"), items);
}

QCoro::Task<InvoicesReport> InvoicesRepository::list(QString token, ReportDayRange days, QStringList types,
                                                     std::optional<QString> search) const
{
    return getRecord<InvoicesReport>(m_api, listPath(days, types, search), std::move(token));
}
