#include "core/reports/tax_summary_report.h"

#include "core/reports/report_date_time.h"

TaxSummaryReport TaxSummaryReport::fromJson(const Json &json)
{
    reportDateTime(json, "from");
    reportDateTime(json, "to");
    for (const char *key : {"taxableAmount", "cgstCollected", "sgstCollected", "igstCollected", "totalTaxCollected",
                            "glsCollected"})
        jsonDouble(json, key);
    return {};
}
