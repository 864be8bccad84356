#include "core/reports/gstr1_report.h"

#include "core/reports/report_date_time.h"

#include <algorithm>

Gstr1Report Gstr1Report::fromJson(const Json &json)
{
    Gstr1Report report;
    report.from = reportDateTime(json, "from");
    report.to = reportDateTime(json, "to");
    report.b2b = listOf<Gstr1B2bRow>(jsonArray(json, "b2b"));
    report.b2c = listOf<Gstr1B2cRow>(jsonArray(json, "b2c"));
    report.b2cCreditNotes = Gstr1B2cCreditNotes::fromJson(jsonObject(json, "b2cCreditNotes"));
    report.hsnSac = listOf<HsnSacSummaryRow>(jsonArray(json, "hsnSac"));
    report.creditNotes = listOf<Gstr1CreditNoteRow>(jsonArray(json, "creditNotes"));
    report.summary = Gstr1Summary::fromJson(jsonObject(json, "summary"));
    report.leftOutBills = GstLeftOutBills::fromReply(json);
    return report;
}

QString Gstr1Report::b2cNettingText(const std::function<QString(double)> &money) const
{
    const bool rowBelowZero = std::any_of(b2c.cbegin(), b2c.cend(), [](const Gstr1B2cRow &row) {
        return row.taxableAmount < 0 || row.cgstAmount < 0 || row.sgstAmount < 0 || row.igstAmount < 0
               || row.cessAmount < 0;
    });
    return b2cCreditNotes.text(money, rowBelowZero);
}
