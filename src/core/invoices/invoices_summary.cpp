#include "core/invoices/invoices_summary.h"

InvoicesSummary InvoicesSummary::fromJson(const Json &json)
{
    InvoicesSummary summary;
    summary.salesCount = jsonInt(json, "salesCount");
    summary.salesAmount = jsonDouble(json, "salesAmount");
    summary.purchasesCount = jsonInt(json, "purchasesCount");
    summary.purchasesAmount = jsonDouble(json, "purchasesAmount");
    summary.saleReturnsCount = jsonInt(json, "saleReturnsCount");
    summary.saleReturnsAmount = jsonDouble(json, "saleReturnsAmount");
    summary.purchaseReturnsCount = jsonInt(json, "purchaseReturnsCount");
    summary.purchaseReturnsAmount = jsonDouble(json, "purchaseReturnsAmount");
    return summary;
}
