#include "core/invoices/invoices_report.h"

#include "core/reports/report_date_time.h"

InvoicesReport InvoicesReport::fromJson(const Json &json)
{
    InvoicesReport report;
    report.from = reportDateTime(json, "from");
    report.to = reportDateTime(json, "to");
    report.documents = listOf<InvoiceDocument>(jsonArray(json, "documents"));
    report.summary = InvoicesSummary::fromJson(jsonObject(json, "summary"));
    return report;
}
