#include "core/reports/gstr9_models.h"

#include "core/reports/report_date_time.h"

Gstr9OutwardSupplies Gstr9OutwardSupplies::fromJson(const Json &json)
{
    Gstr9OutwardSupplies supplies;
    supplies.taxableValue = jsonDouble(json, "taxableValue");
    supplies.nilRatedValue = jsonDouble(json, "nilRatedValue");
    supplies.igstAmount = jsonDouble(json, "igstAmount");
    supplies.cgstAmount = jsonDouble(json, "cgstAmount");
    supplies.sgstAmount = jsonDouble(json, "sgstAmount");
    supplies.cessAmount = jsonDouble(json, "cessAmount");
    return supplies;
}

Gstr9Report Gstr9Report::fromJson(const Json &json)
{
    Gstr9Report report;
    report.from = reportDateTime(json, "from");
    report.to = reportDateTime(json, "to");
    report.outwardSupplies = Gstr9OutwardSupplies::fromJson(jsonObject(json, "outwardSupplies"));
    report.itcAvailed = Gstr9ItcAvailed::fromJson(jsonObject(json, "itcAvailed"));
    report.taxPaid = Gstr9TaxPaid::fromJson(jsonObject(json, "taxPaid"));
    report.hsnSac = listOf<HsnSacSummaryRow>(jsonArray(json, "hsnSac"));
    report.leftOutBills = GstLeftOutBills::fromReply(json);
    report.notes = GstReturnNotes::fromReply(json);
    report.excess = GstReturnExcess::fromReply(json);
    if (const Json *made = jsonOptionalObject(json, "suppliesMade"))
        report.suppliesMade = Gstr9OutwardSupplies::fromJson(*made);
    if (const Json *bought = jsonOptionalObject(json, "itcFromPurchases"))
        report.itcFromPurchases = GstReturnItc::fromJson(*bought);
    return report;
}
