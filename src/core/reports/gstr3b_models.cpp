#include "core/reports/gstr3b_models.h"

#include "core/reports/report_date_time.h"

Gstr3bOutwardTaxable Gstr3bOutwardTaxable::fromJson(const Json &json)
{
    Gstr3bOutwardTaxable supplies;
    supplies.taxableValue = jsonDouble(json, "taxableValue");
    supplies.igstAmount = jsonDouble(json, "igstAmount");
    supplies.cgstAmount = jsonDouble(json, "cgstAmount");
    supplies.sgstAmount = jsonDouble(json, "sgstAmount");
    supplies.cessAmount = jsonDouble(json, "cessAmount");
    return supplies;
}

Gstr3bOutwardNilRated Gstr3bOutwardNilRated::fromJson(const Json &json)
{
    return {.taxableValue = jsonDouble(json, "taxableValue")};
}

Gstr3bReport Gstr3bReport::fromJson(const Json &json)
{
    Gstr3bReport report;
    report.from = reportDateTime(json, "from");
    report.to = reportDateTime(json, "to");
    report.outwardTaxable = Gstr3bOutwardTaxable::fromJson(jsonObject(json, "outwardTaxable"));
    report.outwardNilRated = Gstr3bOutwardNilRated::fromJson(jsonObject(json, "outwardNilRated"));
    report.eligibleItc = Gstr3bEligibleItc::fromJson(jsonObject(json, "eligibleItc"));
    report.netTaxPayable = Gstr3bNetTaxPayable::fromJson(jsonObject(json, "netTaxPayable"));
    report.leftOutBills = GstLeftOutBills::fromReply(json);
    report.notes = GstReturnNotes::fromReply(json);
    report.excess = GstReturnExcess::fromReply(json);
    return report;
}
