#include "core/reports/billwise_profit_pdf_row.h"

#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "core/reports/report_pdf_flow.h"

QString billwiseCustomerText(const BillwiseProfitRow &row)
{
    return row.customerName.value_or(QStringLiteral("Walk-in"));
}

QStringList billwiseProfitPdfCells(const BillwiseProfitRow &row)
{
    return {row.invoiceNumber,          paddedDateText(istDate(row.billDate)), billwiseCustomerText(row),
            reportPdfAmount(row.revenue), reportPdfAmount(row.cogs),           reportPdfAmount(row.profit)};
}
