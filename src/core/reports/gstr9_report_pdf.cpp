#include "core/reports/gstr9_report_pdf.h"

#include "core/common/number_format.h"
#include "core/reports/gst_return_pdf.h"
#include "core/reports/hsn_sac_pdf_row.h"
#include "core/reports/report_pdf.h"
#include "platform/pdf/pdf_elements.h"

QByteArray buildGstr9ReportPdf(const Gstr9Report &report)
{
    PdfKit kit = PdfKit::create();
    const auto amount = [](double value) { return formatDecimal(value, 2); };
    const Gstr9OutwardSupplies &outward = report.outwardSupplies;
    std::vector<QStringList> hsnRows;
    hsnRows.reserve(size_t(report.hsnSac.size()));
    for (const HsnSacSummaryRow &row : report.hsnSac)
        hsnRows.push_back(hsnSacPdfRow(row));
    std::vector<PdfElement> content{
        kit.noteCard(QStringLiteral(
            "A working draft, not a ready-to-file return. GSTR-2A/2B reconciliation, prior-year amendments, "
            "refund/demand particulars, the HSN-wise summary of inward supplies, and late fees aren't tracked by this "
            "app. Table 9 doesn't apply the real cross-head ITC set-off order. Always cross-check against the GST "
            "portal before filing.")),
        pdf::gap(16),
        kit.sectionTitle(QStringLiteral("4 + 5. Outward Supplies for the Year")),
        kit.statCards({PdfStat(QStringLiteral("Taxable Value"), amount(outward.taxableValue)),
                       PdfStat(QStringLiteral("Nil-Rated"), amount(outward.nilRatedValue)),
                       PdfStat(QStringLiteral("IGST"), amount(outward.igstAmount)),
                       PdfStat(QStringLiteral("CGST"), amount(outward.cgstAmount)),
                       PdfStat(QStringLiteral("SGST"), amount(outward.sgstAmount)),
                       PdfStat(QStringLiteral("Cess"), amount(outward.cessAmount))}),
        pdf::gap(16),
        kit.sectionTitle(QStringLiteral("6. ITC Availed for the Year (Cess not captured on Purchases)")),
        gstReturnItcStatCards(kit, report.itcAvailed),
        pdf::gap(16),
        kit.sectionTitle(QStringLiteral("9. Tax Paid for the Year (simplified per-head)")),
        gstReturnHeadsPdfTable(kit, report.taxPaid),
        pdf::gap(20),
        kit.sectionTitle(QStringLiteral("17. HSN-Wise Summary of Outward Supplies")),
        kit.table({QStringLiteral("HSN/SAC"), QStringLiteral("Qty"), QStringLiteral("Taxable"), QStringLiteral("CGST"),
                   QStringLiteral("SGST"), QStringLiteral("IGST"), QStringLiteral("Cess"), QStringLiteral("Total Tax"),
                   QStringLiteral("Total Value")},
                  hsnRows),
    };
    // Under the scope note: what the report leaves out of the sales register.
    insertLeftOutBillsNote(kit, content, 2, report.leftOutBills);
    return renderReportPdf(kit, QStringLiteral("GSTR-9 (Annual Return)"), report.from, report.to, std::move(content));
}
