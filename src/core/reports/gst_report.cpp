#include "core/reports/gst_report.h"

#include "core/reports/report_date_time.h"

GstReport GstReport::fromJson(const Json &json)
{
    GstReport report;
    report.sales = GstReportSide<GstSalesInvoiceRow>::fromJson(
        jsonObject(json, "sales"), {.rows = "invoices",
                                    .cgst = "totalCgstCollected",
                                    .sgst = "totalSgstCollected",
                                    .igst = "totalIgstCollected",
                                    .gst = "totalGstCollected",
                                    .cess = "totalCessCollected"});
    report.purchases = GstReportSide<GstPurchaseRow>::fromJson(jsonObject(json, "purchases"),
                                                               {.rows = "entries",
                                                                .cgst = "totalCgstPaid",
                                                                .sgst = "totalSgstPaid",
                                                                .igst = "totalIgstPaid",
                                                                .gst = "totalGstPaid",
                                                                .cess = {}});
    const Json &summary = jsonObject(json, "summary");
    report.cgst = GstHeadSummary::fromJson(jsonObject(summary, "cgst"));
    report.sgst = GstHeadSummary::fromJson(jsonObject(summary, "sgst"));
    report.igst = GstHeadSummary::fromJson(jsonObject(summary, "igst"));
    report.cess = GstHeadSummary::fromJson(jsonObject(summary, "cess"));
    report.total = GstHeadSummary::fromJson(jsonObject(summary, "total"));
    report.from = reportDateTime(json, "from");
    report.to = reportDateTime(json, "to");
    report.leftOutBills = GstLeftOutBills::fromReply(json);
    return report;
}

QString GstReport::differenceLabel()
{
    return QStringLiteral("Collected less paid");
}

QString GstReport::differenceNote()
{
    return QStringLiteral("Collected less paid is each head's tax on sales less its tax on purchase bills, before "
                          "credit and debit notes, tax paid to suppliers without a GSTIN included. It is not what is "
                          "payable: GSTR-3B works that out.");
}
