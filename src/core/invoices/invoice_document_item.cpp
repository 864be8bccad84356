/*
 * Reads one returned line from JSON; a failing key raises before an item is returned.
 */
#include "core/invoices/invoice_document_item.h"

InvoiceDocumentItem InvoiceDocumentItem::fromJson(const Json &json)
{
    InvoiceDocumentItem item;
    item.productName = jsonString(json, "productName");
    item.quantity = jsonDouble(json, "quantity");
    item.amount = jsonDouble(json, "amount");
    return item;
}
