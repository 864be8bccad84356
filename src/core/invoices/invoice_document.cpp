/*
 * Reads one register document from JSON, member by member; the first required key that fails ends
 * the read.
 */
#include "core/invoices/invoice_document.h"

#include "core/reports/report_date_time.h"

InvoiceDocument InvoiceDocument::fromJson(const Json &json)
{
    InvoiceDocument document;
    document.id = jsonString(json, "id");
    document.documentType = jsonString(json, "documentType");
    document.number = jsonString(json, "number");
    document.partyName = jsonString(json, "partyName");
    document.date = reportDateTime(json, "date");
    document.amount = jsonDouble(json, "amount");
    document.status = jsonOptionalString(json, "status");
    document.reason = jsonOptionalString(json, "reason");
    document.refundMethod = jsonOptionalString(json, "refundMethod");
    // The list is touched only when the key holds an array, so a document without one keeps it
    // empty.
    if (const Json *items = jsonOptionalArray(json, "items"))
        document.items = listOf<InvoiceDocumentItem>(*items);
    return document;
}
