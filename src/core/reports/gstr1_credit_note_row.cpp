#include "core/reports/gstr1_credit_note_row.h"

#include "core/reports/report_date_time.h"

Gstr1CreditNoteRow Gstr1CreditNoteRow::fromJson(const Json &json)
{
    Gstr1CreditNoteRow row;
    row.id = jsonString(json, "id");
    row.creditNoteNumber = jsonString(json, "creditNoteNumber");
    row.issuedAt = reportDateTime(json, "issuedAt");
    row.customerName = jsonString(json, "customerName");
    row.customerGstin = jsonOptionalString(json, "customerGstin");
    row.originalInvoiceNumber = jsonString(json, "originalInvoiceNumber");
    row.ratePercent = jsonDouble(json, "ratePercent");
    row.taxableAmount = jsonDouble(json, "taxableAmount");
    row.cgstAmount = jsonDouble(json, "cgstAmount");
    row.sgstAmount = jsonDouble(json, "sgstAmount");
    row.igstAmount = jsonDouble(json, "igstAmount");
    row.cessAmount = jsonDouble(json, "cessAmount");
    row.amount = jsonDouble(json, "amount");
    return row;
}
