#include "core/reports/hsn_sac_summary_report.h"

#include "core/reports/report_date_time.h"

#include <algorithm>

bool HsnSacSummaryReport::hasRowWithoutCode() const
{
    return std::any_of(rows.cbegin(), rows.cend(), [](const HsnSacSummaryRow &row) { return !row.hsnSacCode; });
}

HsnSacSummaryReport HsnSacSummaryReport::fromJson(const Json &json)
{
    HsnSacSummaryReport report;
    report.from = reportDateTime(json, "from");
    report.to = reportDateTime(json, "to");
    report.rows = listOf<HsnSacSummaryRow>(jsonArray(json, "rows"));
    report.totalTaxableAmount = jsonDouble(json, "totalTaxableAmount");
    report.totalCgstAmount = jsonDouble(json, "totalCgstAmount");
    report.totalSgstAmount = jsonDouble(json, "totalSgstAmount");
    report.totalIgstAmount = jsonDouble(json, "totalIgstAmount");
    report.totalCessAmount = jsonDouble(json, "totalCessAmount");
    report.totalTax = jsonDouble(json, "totalTax");
    report.totalValue = jsonDouble(json, "totalValue");
    report.leftOutBills = GstLeftOutBills::fromReply(json);
    if (const Json *notes = jsonOptionalObject(json, "creditNotes"))
        report.creditNotes = GstReturnNotes::Credit::fromJson(*notes);
    return report;
}
