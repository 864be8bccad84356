#include "core/reports/gstr1_report.h"

#include "core/reports/report_date_time.h"

Gstr1Report Gstr1Report::fromJson(const Json &json)
{
    Gstr1Report report;
    report.from = reportDateTime(json, "from");
    report.to = reportDateTime(json, "to");
    report.b2b = listOf<Gstr1B2bRow>(jsonArray(json, "b2b"));
    report.b2c = listOf<Gstr1B2cRow>(jsonArray(json, "b2c"));
    report.hsnSac = listOf<HsnSacSummaryRow>(jsonArray(json, "hsnSac"));
    report.creditNotes = listOf<Gstr1CreditNoteRow>(jsonArray(json, "creditNotes"));
    report.summary = Gstr1Summary::fromJson(jsonObject(json, "summary"));
    report.leftOutBills = GstLeftOutBills::fromReply(json);
    return report;
}

QList<Gstr1CreditNoteRow> Gstr1Report::creditNotesTo(bool registered) const
{
    QList<Gstr1CreditNoteRow> notes;
    for (const Gstr1CreditNoteRow &note : creditNotes) {
        if (note.customerGstin.has_value() == registered)
            notes.append(note);
    }
    return notes;
}
